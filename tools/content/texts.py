"""The texts: content/source/texts.json and the stories' texts
(content/source/stories/*.json, compiled from the story scripts by
`nuko story build`) read and checked, and the translation table
content/resources/languages.json written from them.

An entry may carry "spoken": {code: line}, the line as the voice is to say
it where that must differ from the shown text (an interjection, a reading):
the clip and its word timings are made from it, the subtitle and the lit
words stay the shown text."""
import json
import os
import re

from .common import CONTENT, STORIES, TEXTS, BuildError, dump_json, rel, write_if_changed
from .settings import LANGS, ORIGINAL_LANG, STORY_BANKS

# The interface voice prompt lists (one per language): position -> id.
IFACE_ORDER = [
    "iface_welcome",              # 0  welcome, first variant
    "iface_hello_friend",         # 1  (not played by the app)
    "iface_choose_dream",         # 2  choose a dream
    "iface_choose_what_happens",  # 3  inactivity on a decision frame, first variant
    "iface_good_choice",          # 4  (not played)
    "iface_well_done",            # 5  (not played)
    "iface_listen",               # 6  (not played)
    "iface_still_there",          # 7  inactivity on an ordinary frame
    "iface_what_next",            # 8  inactivity on a decision frame, second variant
    "iface_sweet_dreams",         # 9  (not played)
    "iface_good_night",           # 10 (not played)
    "iface_come_back",            # 11 (not played)
    "iface_tap_nuko",             # 12 tap Nuko to dream
    "iface_nuko_sleepy",          # 13 the line after the welcome
    "iface_tap_nuko_wake",        # 14 tap Nuko to wake him up
    "iface_welcome_dreamland",    # 15 welcome, second variant
]


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        raise BuildError(f"missing {rel(path)}")
    except json.JSONDecodeError as e:
        raise BuildError(f"{rel(path)}: line {e.lineno}: {e.msg}")


def story_files():
    """The compiled stories, in name order: [(file, {"group", "bank", "texts"})]."""
    if not os.path.isdir(STORIES):
        return []
    names = sorted(n for n in os.listdir(STORIES) if n.endswith(".json"))
    return [(os.path.join(STORIES, n), read_json(os.path.join(STORIES, n))) for n in names]


def story_banks():
    """(group, bank) of every narrated group: the stories', then texts.json's own."""
    return [(s["group"], s["bank"]) for _path, s in story_files()] + STORY_BANKS


def load_texts():
    """Every text: the stories' first, then texts.json's."""
    texts = {}
    for path, story in story_files():
        if not isinstance(story, dict) or not isinstance(story.get("texts"), dict):
            raise BuildError(f"{rel(path)}: not a compiled story (run nuko story build)")
        for sid, entry in story["texts"].items():
            if sid in texts:
                raise BuildError(f"{rel(path)}: {sid} is in another story too")
            texts[sid] = entry
    for sid, entry in read_json(TEXTS).items():
        if sid in texts:
            raise BuildError(f"{rel(TEXTS)}: {sid} is a story's line too")
        texts[sid] = entry
    errors = []
    for sid, entry in texts.items():
        if sid != sid.lower() or not re.fullmatch(r"[a-z0-9_]+", sid):
            errors.append(f"{sid}: ids are lower case letters, digits and _")
        if not isinstance(entry, dict) or not entry.get("group"):
            errors.append(f"{sid}: no group")
            continue
        for code in LANGS:
            if not isinstance(entry.get(code), str) or not entry[code].strip():
                errors.append(f"{sid}: no text in '{code}'")
        extra = set(entry) - set(LANGS) - {"group", "spoken"}
        if extra:
            errors.append(f"{sid}: unknown keys {sorted(extra)}")
        spoken = entry.get("spoken", {})
        if not isinstance(spoken, dict):
            errors.append(f"{sid}: 'spoken' is an object of lines by language")
            continue
        for code, line in spoken.items():
            if code not in LANGS:
                errors.append(f"{sid}: spoken form in unknown language '{code}'")
            elif not isinstance(line, str) or not line.strip():
                errors.append(f"{sid}: empty spoken form in '{code}'")
            elif line == entry.get(code):
                errors.append(f"{sid}: the spoken form in '{code}' is the shown text (leave it out)")
    for sid in IFACE_ORDER:
        if sid not in texts:
            errors.append(f"{sid}: interface prompt missing from the texts")
    if errors:
        raise BuildError(f"{rel(TEXTS)}:\n  " + "\n  ".join(errors))
    return texts


def build_languages(texts):
    def record(code):
        return {"languageId": code,
                "translations": [{"grougId": e["group"], "stringId": sid, "translation": e[code]}
                                 for sid, e in texts.items()]}
    table = {"kind": "TranslationData", "nextStringId": len(texts),
             "OriginalText": record(ORIGINAL_LANG), "Languages": [record(c) for c in LANGS]}
    path = os.path.join(CONTENT, "resources", "languages.json")
    return write_if_changed(path, dump_json(table))
