#!/usr/bin/env python3
"""Builds the demo app's generated content from its authored sources.

Sources (committed):
  content/source/texts.json       every text, every language
  content/art/*.svg               the drawings (see tools/draw-art.py)
  content/art/templates/*.svg.in  pictures that carry words, and the video frames

Products:
  content/resources/languages.json     the translation table "languages"
  content/data/story{2,3,4}_voices.json, ui_voices.json   narration banks
  content/data/nuko_sounds.json        the effect sound bank
  content/voice/<code>/<id>.wav        narration clips (espeak-ng, then sox)
  content/voice/<code>/<id>.words.json the clip's word timings (libespeak-ng word events)
  content/sounds/*.wav                 effect sounds (sox, espeak-ng)
  content/{voice,sounds}/clips.json    each clip's frames, rate, channels, size
  content/pictures/*.png               pictures (rsvg-convert)
  content/video/s2_f0.mp4              the video of story 2, frame 0 (ffmpeg)

Every product is recorded in content/.build/manifest.json with a hash of all
its inputs (text, voice, settings, tool versions, recipe); an unchanged item
is not made again. Python 3 standard library only; the tools it runs are
installed by tools/install-deps.sh.

Usage: tools/build-content.py [--force] [--jobs N] [--verbose]
"""
import argparse
import concurrent.futures
import ctypes
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unicodedata
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
TEXTS = os.path.join(CONTENT, "source", "texts.json")
ART = os.path.join(CONTENT, "art")
TEMPLATES = os.path.join(ART, "templates")
CACHE_DIR = os.path.join(CONTENT, ".build")
MANIFEST = os.path.join(CACHE_DIR, "manifest.json")

# Bump when a recipe changes in a way the hashed settings do not show.
RECIPE_REV = 3

# The language code table, in index order (index 1 = "es" ... 11 = "tk").
LANGS = ["es", "en", "pt", "zh", "ja", "ko", "fr", "it", "de", "ru", "tk"]
ORIGINAL_LANG = "en"
# The interface and frame prompts are narrated in every language (the
# interface voice prompt lists of AudioSystem keep Spanish, Portuguese and
# English, and read these same files).
PROMPT_LANGS = LANGS

# espeak-ng names its voices its own way: Turkish is "tr" ("tk" would be
# Turkmen); Chinese uses the Mandarin voice that reads characters through its
# pinyin rules ("cmn" alone reads the pinyin digits as English words).
VOICE = {
    "es": "es", "en": "en-us", "pt": "pt-br", "zh": "cmn-latn-pinyin", "ja": "ja",
    "ko": "ko", "fr": "fr-fr", "it": "it", "de": "de", "ru": "ru", "tk": "tr",
}
# Each language by its own name, as a child of that language reads it (the
# table's codes are not for showing: Turkish is "tk" there).
OWN_NAMES = {
    "es": "Español", "en": "English", "pt": "Português", "zh": "中文", "ja": "にほんご",
    "ko": "한국어", "fr": "Français", "it": "Italiano", "de": "Deutsch", "ru": "Русский", "tk": "Türkçe",
}
VARIANT = "f3"          # a soft female variant for every language
SPEED = {"default": 140, "zh": 135, "ja": 140, "ko": 140}   # words per minute: slow-ish, for bedtime
PITCH = 48
WORD_GAP = 2            # extra pause between words, in 10 ms units
RATE = 22050

# Groups of texts.json and what is narrated from them.
STORY_BANKS = [("story2", "story2_voices"), ("story3", "story3_voices"), ("story4", "story4_voices")]
# The bedtime "good night" line is narrated like a story's, in every language.
STORY_BANKS.append(("bedtime", "bedtime_voices"))
PROMPT_GROUPS = ["prompts", "iface"]

# The interface voice prompt lists (Spanish, Portuguese, English): position -> id.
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

# Effect sound bank: position -> (name, recipe). Position 0 is never played.
SOUNDS = [
    ("silence", ["sox", "-n", "@OUT", "trim", "0", "0.05"]),
    ("blink", ["sox", "-n", "@OUT", "synth", "0.09", "sine", "1760", "fade", "0", "0.09", "0.07", "vol", "0.25"]),
    ("rub", ["sox", "-n", "@OUT", "synth", "0.6", "pinknoise", "lowpass", "900", "tremolo", "7", "60",
             "fade", "q", "0.15", "0.6", "0.25", "vol", "0.35"]),
    ("wake", ["sox", "-n", "@OUT", "synth", "0.9", "pluck", "C5", "pluck", "E5", "pluck", "G5", "delay", "0", "0.12", "0.24",
              "remix", "-", "fade", "0", "0.9", "0.4", "vol", "0.5"]),
    ("yawn", ["espeak", "en-us+f3", "haaaaaah aaaum", "-p", "30", "-s", "80"]),
    ("yuhu", ["espeak", "en-us+f3", "yoo hoo!", "-p", "75", "-s", "150"]),
    ("eeh", ["espeak", "en-us+f3", "eeeh?", "-p", "60", "-s", "110"]),
    ("chime", ["sox", "-n", "@OUT", "synth", "1.6", "pluck", "E6", "pluck", "B6", "delay", "0", "0.18", "remix", "-",
               "reverb", "40", "fade", "0", "1.6", "1.0", "vol", "0.4"]),
    ("tap", ["sox", "-n", "@OUT", "synth", "0.06", "sine", "900-1300", "fade", "0", "0.06", "0.05", "vol", "0.4"]),
    ("lie_down", ["sox", "-n", "@OUT", "synth", "0.9", "sine", "660-330", "fade", "q", "0.05", "0.9", "0.5", "vol", "0.3"]),
]

# Pictures made from templates: the title card and the credits roll per language.
VIDEO_FRAMES, VIDEO_FPS = 40, 10


class BuildError(Exception):
    pass


# ---- small helpers --------------------------------------------------------
def rel(path):
    return os.path.relpath(path, CONTENT).replace(os.sep, "/")


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(json.dumps(p, sort_keys=True, ensure_ascii=False).encode("utf-8"))
        h.update(b"\0")
    return h.hexdigest()


def file_digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def run(cmd, stdin=None):
    try:
        p = subprocess.run(cmd, input=stdin, capture_output=True, timeout=120)
    except FileNotFoundError:
        raise BuildError(f"tool not found: {cmd[0]} (run tools/install-deps.sh)")
    except subprocess.TimeoutExpired:
        raise BuildError(f"tool timed out: {' '.join(cmd)}")
    if p.returncode != 0:
        err = p.stderr.decode("utf-8", "replace").strip().splitlines()
        tail = err[-1] if err else "(no message)"
        raise BuildError(f"{cmd[0]} failed (exit {p.returncode}): {tail}\n  command: {' '.join(cmd)}")
    return p.stdout.decode("utf-8", "replace")


def write_if_changed(path, data):
    """Writes text atomically, only when it differs. Returns True if written."""
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == data:
                return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def dump_json(obj):
    return json.dumps(obj, ensure_ascii=False, indent=2) + "\n"


def xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def tool_versions():
    need = ["espeak-ng", "sox", "rsvg-convert", "ffmpeg"]
    missing = [t for t in need if shutil.which(t) is None]
    if missing:
        raise BuildError(f"missing tools: {', '.join(missing)} (run tools/install-deps.sh)")
    first = lambda out: out.strip().splitlines()[0] if out.strip() else ""
    return {
        "espeak-ng": first(run(["espeak-ng", "--version"])),
        "sox": first(run(["sox", "--version"])),
        "rsvg-convert": first(run(["rsvg-convert", "--version"])),
        "ffmpeg": first(run(["ffmpeg", "-hide_banner", "-version"])),
    }


# ---- texts ----------------------------------------------------------------
def load_texts():
    try:
        with open(TEXTS, encoding="utf-8") as f:
            texts = json.load(f)
    except FileNotFoundError:
        raise BuildError(f"missing {rel(TEXTS)}")
    except json.JSONDecodeError as e:
        raise BuildError(f"{rel(TEXTS)}: line {e.lineno}: {e.msg}")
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
        extra = set(entry) - set(LANGS) - {"group"}
        if extra:
            errors.append(f"{sid}: unknown keys {sorted(extra)}")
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


# ---- voices ---------------------------------------------------------------
# Chinese characters with more than one reading, given the one meant here
# (睡着 is "shuì zháo": the voice alone reads its 着 as the "zhe" of 等着).
ZH_READINGS = (("船长", "船掌"), ("一只", "一支"), ("睡着", "睡zhao2"))


def speech_text(code, text):
    """The text as handed to the synthesizer (the subtitle stays as written)."""
    if code == "ja":
        # The topic and direction particles are read "wa" and "e".
        text = re.sub(r"は(?=[ 、。！？])", "わ", text)
        text = re.sub(r"へ(?=[ 、。！？])", "え", text)
        text = text.replace("—", "、")
    if code == "zh":
        for written, said in ZH_READINGS:
            text = text.replace(written, said)
    text = text.replace("…", ", ").replace("—", ", ").replace("«", "").replace("»", "")
    return text


def voice_jobs(texts):
    jobs = []
    for group, _bank in STORY_BANKS:
        for sid, e in texts.items():
            if e["group"] == group and not sid.endswith("_title"):
                for code in LANGS:
                    jobs.append((code, sid))
    for sid, e in texts.items():
        if e["group"] in PROMPT_GROUPS:
            for code in PROMPT_LANGS:
                jobs.append((code, sid))
    return jobs


def voice_settings(code):
    return {"voice": f"{VOICE[code]}+{VARIANT}", "speed": SPEED.get(code, SPEED["default"]),
            "pitch": PITCH, "gap": WORD_GAP, "rate": RATE}


def measure(path):
    dur = float(run(["sox", "--i", "-D", path]).strip())
    p = subprocess.run(["sox", path, "-n", "stat"], capture_output=True)
    stat = p.stderr.decode("utf-8", "replace")
    m = re.search(r"Maximum amplitude:\s*([-\d.e]+)", stat)
    r = re.search(r"RMS\s+amplitude:\s*([-\d.e]+)", stat)
    return dur, float(m.group(1)) if m else 0.0, float(r.group(1)) if r else 0.0


def synth_voice(code, sid, text, out):
    s = voice_settings(code)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        run(["espeak-ng", "-v", s["voice"], "-s", str(s["speed"]), "-p", str(s["pitch"]), "-g", str(s["gap"]),
             "-w", raw, "--stdin"], stdin=speech_text(code, text).encode("utf-8"))
        done = os.path.join(tmp, "out.wav")
        # mono 16-bit at the app's rate; trim the synthesizer's silences, then
        # a short lead-in and tail; a low-pass softens the voice a little.
        run(["sox", raw, "-r", str(s["rate"]), "-c", "1", "-b", "16", done,
             "silence", "1", "0.02", "0.3%", "reverse", "silence", "1", "0.02", "0.3%", "reverse",
             "lowpass", "6000", "gain", "-n", "-3", "pad", "0.15", "0.35"])
        dur, peak, rms = measure(done)
        if dur < 0.4 or peak < 0.05:
            raise BuildError(f"voice/{code}/{sid}.wav: no speech came out "
                             f"(length {dur:.2f} s, peak {peak:.3f}) for: {text!r}")
        os.replace(done, out)
    return {"length": round(dur, 3), "peak": round(peak, 3), "rms": round(rms, 4)}


def plausible(code, text, length):
    """A rough words-per-second test, to catch clips that skipped their text."""
    if code in ("zh",):
        units = len(re.sub(r"[\s，。！？、：“”…—]", "", text))
        per = 0.16
    elif code == "ja":
        units = len(re.sub(r"[\s、。！？「」…—]", "", text))
        per = 0.08
    elif code == "ko":
        units = len(re.sub(r"[\s.,!?…]", "", text))
        per = 0.12
    else:
        units = len(text.split())
        per = 0.18
    return length - 0.5 >= units * per * 0.5


def bank(texts, ids_by_lang):
    coll = []
    for code in LANGS:
        ids = ids_by_lang.get(code)
        if not ids:
            continue
        coll.append({"languageId": code,
                     "narrations": [{"stringId": sid, "voice": f"voice/{code}/{sid}.wav"} for sid in ids]})
    return {"kind": "TrSoundsData", "voicesCollection": coll}


def build_banks(texts):
    changed = 0
    for group, name in STORY_BANKS:
        ids = [sid for sid, e in texts.items() if e["group"] == group and not sid.endswith("_title")]
        changed += write_if_changed(os.path.join(CONTENT, "data", name + ".json"),
                                    dump_json(bank(texts, {c: ids for c in LANGS})))
    ids = [sid for sid, e in texts.items() if e["group"] in PROMPT_GROUPS]
    changed += write_if_changed(os.path.join(CONTENT, "data", "ui_voices.json"),
                                dump_json(bank(texts, {c: ids for c in PROMPT_LANGS})))
    sounds = {"kind": "SoundsData",
              "sounds": [{"name": name, "audio": f"sounds/{name}.wav"} for name, _ in SOUNDS]}
    changed += write_if_changed(os.path.join(CONTENT, "data", "nuko_sounds.json"), dump_json(sounds))
    return changed


# ---- word timings -----------------------------------------------------------
# Bump when the timings are worked out differently.
WORDS_REV = 4
# The clip's lead-in and tail (see synth_voice's "pad").
CLIP_LEAD, CLIP_TAIL = 0.15, 0.35
_espeak_lock = threading.Lock()   # the library is not reentrant
_espeak = None


def speech_text_mapped(code, text):
    """speech_text with, for each character it hands over, the byte offset in
    the subtitle text of the character it came from."""
    chars = [(ch, len(text[:i].encode("utf-8"))) for i, ch in enumerate(text)]

    def sub(pattern, repl):
        nonlocal chars
        cur = "".join(c for c, _ in chars)
        out, last = [], 0
        for m in re.finditer(pattern, cur):
            out.extend(chars[last:m.start()])
            # same length: character for character; else all from the match's start
            if len(repl) == m.end() - m.start():
                out.extend((c, chars[m.start() + k][1]) for k, c in enumerate(repl))
            else:
                out.extend((c, chars[m.start()][1]) for c in repl)
            last = m.end()
        out.extend(chars[last:])
        chars = out

    if code == "ja":
        sub(r"は(?=[ 、。！？])", "わ")
        sub(r"へ(?=[ 、。！？])", "え")
        sub("—", "、")
    if code == "zh":
        for written, said in ZH_READINGS:
            sub(re.escape(written), said)
    for written, said in (("…", ", "), ("—", ", "), ("«", ""), ("»", "")):
        sub(re.escape(written), said)
    return "".join(c for c, _ in chars), [o for _, o in chars]


def espeak_lib():
    """libespeak-ng through ctypes, in synchronous mode with a callback that
    gathers the samples and the events of one synthesis."""
    global _espeak
    if _espeak is not None:
        return _espeak

    class Event(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("unique_identifier", ctypes.c_uint),
                    ("text_position", ctypes.c_int), ("length", ctypes.c_int),
                    ("audio_position", ctypes.c_int), ("sample", ctypes.c_int),
                    ("user_data", ctypes.c_void_p), ("id", ctypes.c_char * 8)]

    try:
        lib = ctypes.CDLL("libespeak-ng.so.1")
    except OSError as e:
        raise BuildError(f"libespeak-ng is missing ({e}); run tools/install-deps.sh")
    callback_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_short), ctypes.c_int,
                                     ctypes.POINTER(Event))
    state = {"samples": bytearray(), "events": []}

    def on_synth(wav, n, events):
        if wav and n > 0:
            state["samples"] += ctypes.string_at(wav, n * 2)
        i = 0
        while events[i].type != 0:   # espeakEVENT_LIST_TERMINATED
            e = events[i]
            state["events"].append((e.type, e.text_position, e.length, e.sample))
            i += 1
        return 0

    rate = lib.espeak_Initialize(2, 0, None, 0)   # AUDIO_OUTPUT_SYNCHRONOUS
    if rate <= 0:
        raise BuildError("libespeak-ng would not start")
    keep = callback_type(on_synth)
    lib.espeak_SetSynthCallback(keep)
    _espeak = (lib, rate, state, keep)
    return _espeak


class Voice(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("languages", ctypes.c_char_p), ("identifier", ctypes.c_char_p),
                ("gender", ctypes.c_ubyte), ("age", ctypes.c_ubyte), ("variant", ctypes.c_ubyte),
                ("xx1", ctypes.c_ubyte), ("score", ctypes.c_int), ("spare", ctypes.c_void_p)]


def espeak_words(code, speech):
    """(samples, rate, words, ends): the synthesized speech, its word events
    as (first char, char count, sample) and the clause ends as samples."""
    s = voice_settings(code)
    with _espeak_lock:
        lib, rate, state, _ = espeak_lib()
        state["samples"], state["events"] = bytearray(), []
        if lib.espeak_SetVoiceByName(s["voice"].encode("utf-8")) != 0:
            # as the espeak-ng tool does: a voice not found by name is looked up by language
            select = Voice(languages=s["voice"].encode("utf-8"))
            if lib.espeak_SetVoiceByProperties(ctypes.byref(select)) != 0:
                raise BuildError(f"libespeak-ng has no voice {s['voice']}")
        for param, value in ((1, s["speed"]), (3, s["pitch"]), (7, s["gap"])):   # RATE, PITCH, WORDGAP
            lib.espeak_SetParameter(param, value, 0)
        data = speech.encode("utf-8")
        # POS_CHARACTER, espeakCHARS_UTF8
        lib.espeak_Synth(data, len(data) + 1, 0, 1, 0, 1, None, None)
        lib.espeak_Synchronize()
        samples, events = bytes(state["samples"]), list(state["events"])
    words = sorted(((p - 1, n, smp) for t, p, n, smp in events if t == 1 and n > 0), key=lambda w: w[2])
    ends = sorted(smp for t, _p, _n, smp in events if t in (5, 6))   # END, MSG_TERMINATED
    return samples, rate, words, ends


def make_words(code, sid, text, clip_length, out):
    """Word timings of voice/<code>/<id>.wav: each word's start and end in
    the clip's seconds and its place in the subtitle (UTF-8 bytes)."""
    import wave
    speech, origin = speech_text_mapped(code, text)
    if speech != speech_text(code, text):
        raise BuildError(f"{rel(out)}: the subtitle-to-speech map no longer matches speech_text "
                         "(speech_text_mapped must make the same replacements)")
    samples, rate, events, ends = espeak_words(code, speech)
    with tempfile.TemporaryDirectory() as tmp:
        raw, trimmed = os.path.join(tmp, "raw.wav"), os.path.join(tmp, "trimmed.wav")
        with wave.open(raw, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(samples)
        # the same leading trim as the clip's: what it cuts shifts every word
        run(["sox", raw, trimmed, "silence", "1", "0.02", "0.3%"])
        lead = (len(samples) // 2) / rate - float(run(["sox", "--i", "-D", trimmed]).strip())
    text_bytes = text.encode("utf-8")
    speech_end = min(clip_length, clip_length - CLIP_TAIL + 0.05)

    def clip_time(sample):
        return round(min(max(sample / rate - lead + CLIP_LEAD, 0.0), speech_end), 3)

    # An event's words run from its character to the next event's: usually
    # one word, less trailing marks (the reported length is not always the
    # written word's: "l'étang" comes as one word of length 1). The voice
    # may say short words together ("on the") with one event: its time is
    # then shared by the words, by their length.
    def tokens(first, limit):
        out, i = [], first
        while i < limit:
            while i < limit and (speech[i].isspace() or unicodedata.category(speech[i])[0] in "PZS"):
                i += 1
            j = i
            while j < limit and not speech[j].isspace():
                j += 1
            k = j
            while k > i and unicodedata.category(speech[k - 1])[0] in "PZS":
                k -= 1
            if k > i:
                out.append((i, k))
            i = j
        return out

    # Speech before the first reported word (some voices report no event for
    # it) counts as one event from the start of the speech.
    if events and events[0][0] > 0 and any(ch.isalnum() for ch in speech[:events[0][0]]):
        first = next(i for i, ch in enumerate(speech) if ch.isalnum())
        events.insert(0, (first, events[0][0] - first, 0))
    words = []
    for i, (first, _count, sample) in enumerate(events):
        if first >= len(speech):
            continue
        limit = events[i + 1][0] if i + 1 < len(events) and events[i + 1][0] > first else len(speech)
        parts = tokens(first, limit)
        if not parts:
            continue
        following = [e for e in ends if e > sample]
        stop = events[i + 1][2] if i + 1 < len(events) else None
        if following and (stop is None or following[0] < stop):
            stop = following[0]
        start = clip_time(sample)
        end = clip_time(stop) if stop is not None else speech_end
        if words and start < words[-1]["end"]:
            words[-1]["end"] = start
        if end <= start:
            continue
        total = sum(b - a for a, b in parts)
        at = start
        for n, (a, b) in enumerate(parts):
            until = end if n == len(parts) - 1 else round(at + (end - start) * (b - a) / total, 3)
            if until <= at:
                continue
            start_byte = origin[a]
            end_byte = max(origin[b - 1] + len(speech[b - 1].encode("utf-8")), start_byte + 1)
            words.append({"start": at, "end": until, "offset": start_byte, "length": end_byte - start_byte,
                          "text": text_bytes[start_byte:end_byte].decode("utf-8", "replace")})
            at = until
    doc = {"kind": "WordTimings", "text": text, "words": words}
    os.makedirs(os.path.dirname(out), exist_ok=True)
    write_if_changed(out, dump_json(doc))
    return {"words": len(words)}


# ---- sounds ---------------------------------------------------------------
def make_sound(name, recipe, out):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        if recipe[0] == "espeak":
            _, voice, text, *opts = recipe
            run(["espeak-ng", "-v", voice, *opts, "-w", raw, "--stdin"], stdin=text.encode("utf-8"))
        else:
            run([raw if a == "@OUT" else a for a in recipe])
        done = os.path.join(tmp, "out.wav")
        trim = ["silence", "1", "0.01", "0.3%", "reverse", "silence", "1", "0.01", "0.3%", "reverse"] \
            if recipe[0] == "espeak" else []
        run(["sox", raw, "-r", str(RATE), "-c", "1", "-b", "16", done, *trim, "pad", "0", "0.05"])
        dur, peak, rms = measure(done)
        if name != "silence" and peak < 0.02:
            raise BuildError(f"sounds/{name}.wav came out silent")
        os.replace(done, out)
    return {"length": round(dur, 3), "peak": round(peak, 3)}


# ---- pictures ---------------------------------------------------------------
def wrap(text, width):
    if " " not in text.strip():
        # no spaces (Chinese): break after punctuation, else every `width` characters
        lines, cur = [], ""
        text = text.strip()
        for ch in text:
            if not cur and lines and ch in "。，！？、：”）":
                lines[-1] += ch      # no line starts with a closing mark
                continue
            cur += ch
            if len(cur) >= width or (ch in "。！？" and len(cur) >= width // 2):
                lines.append(cur)
                cur = ""
        if cur:
            lines.append(cur)
        return lines
    lines, cur = [], ""
    words = []
    for word in text.split():
        # a run without spaces wider than a line (Japanese) is broken as above
        words += wrap(word, width) if len(word) > width else [word]
    for word in words:
        if cur and len(cur) + 1 + len(word) > width:
            lines.append(cur)
            cur = word
        else:
            cur = f"{cur} {word}" if cur else word
        if word.endswith((".", "!", "。", "！", "?")) and cur:
            lines.append(cur)
            cur = ""
    if cur:
        lines.append(cur)
    return lines


def template_pictures(texts):
    """name -> svg text for the pictures that carry words."""
    out = {}
    with open(os.path.join(TEMPLATES, "title.svg.in"), encoding="utf-8") as f:
        title_t = f.read()
    with open(os.path.join(TEMPLATES, "credits.svg.in"), encoding="utf-8") as f:
        credits_t = f.read()
    for code in LANGS:
        title = texts["ui_app_title"][code]
        wide = sum(2 if ord(c) > 0x2e80 else 1 for c in title)
        size = max(22, min(44, int(480 / max(wide, 1))))
        out[f"title_{code}"] = (title_t.replace("@TITLE@", xml_escape(title)).replace("@SIZE@", str(size))
                                .replace("@CODE@", xml_escape(OWN_NAMES[code])))
        width = 13 if code in ("zh", "ja", "ko") else 26
        lines, y = [], 320
        for para in texts["ui_credits"][code].split("— "):
            for line in wrap(para.strip(), width):
                lines.append(f'    <text x="192" y="{y}">{xml_escape(line)}</text>')
                y += 34
            y += 20
        out[f"credits_{code}"] = credits_t.replace("@LINES@", "\n".join(lines))
    return out


def render_png(svg_text, out):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg_text)
        png = os.path.join(tmp, "out.png")
        run(["rsvg-convert", "-f", "png", "-o", png, src])
        with open(png, "rb") as f:
            head = f.read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n":
            raise BuildError(f"{rel(out)}: rsvg-convert made no PNG")
        w, h = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
        os.replace(png, out)
    return {"size": [w, h]}


# ---- video ----------------------------------------------------------------
def video_frame(template, i):
    import math
    t = i / VIDEO_FPS
    k = i / (VIDEO_FRAMES - 1)
    moon_y = 190 - 120 * (1 - (1 - k) ** 2)
    vals = {
        "MOON_Y": f"{moon_y:.1f}", "GLINT_Y": f"{186 + 2 * math.sin(t * 3):.1f}",
        "BOAT_Y": f"{176 + 3 * math.sin(t * 2.2):.1f}", "BOAT_ROT": f"{4 * math.sin(t * 2.2):.2f}",
        "WAVE": f"{6 + 2 * math.sin(t * 3):.1f}",
        "TW1": f"{0.55 + 0.45 * math.sin(t * 4):.2f}", "TW2": f"{0.55 + 0.45 * math.sin(t * 4 + 2):.2f}",
        "TW3": f"{0.55 + 0.45 * math.sin(t * 4 + 4):.2f}",
    }
    s = template
    for k_, v in vals.items():
        s = s.replace(f"@{k_}@", v)
    return s


def make_video(template, out):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for i in range(VIDEO_FRAMES):
            src = os.path.join(tmp, f"f{i:03d}.svg")
            with open(src, "w", encoding="utf-8") as f:
                f.write(video_frame(template, i))
            run(["rsvg-convert", "-f", "png", "-o", os.path.join(tmp, f"f{i:03d}.png"), src])
        mp4 = os.path.join(tmp, "out.mp4")
        run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-framerate", str(VIDEO_FPS),
             "-i", os.path.join(tmp, "f%03d.png"), "-c:v", "libx264", "-preset", "veryfast", "-crf", "28",
             "-pix_fmt", "yuv420p", "-movflags", "+faststart", mp4])
        os.replace(mp4, out)
    return {"length": VIDEO_FRAMES / VIDEO_FPS, "size": [320, 240], "fps": VIDEO_FPS}


# ---- the build --------------------------------------------------------------
class Manifest:
    def __init__(self, force):
        self.items = {}
        if not force and os.path.exists(MANIFEST):
            try:
                with open(MANIFEST, encoding="utf-8") as f:
                    self.items = json.load(f).get("items", {})
            except (OSError, json.JSONDecodeError):
                self.items = {}
        self.lock = threading.Lock()

    def fresh(self, out, key):
        item = self.items.get(rel(out))
        return item is not None and item.get("key") == key and os.path.exists(out)

    def record(self, out, key, info):
        with self.lock:
            self.items[rel(out)] = {"key": key, **info}

    def save(self, keep):
        self.items = {k: v for k, v in self.items.items() if k in keep}
        os.makedirs(CACHE_DIR, exist_ok=True)
        write_if_changed(MANIFEST, dump_json({"rev": RECIPE_REV, "items": self.items}))


def prune(directory, keep, suffixes):
    removed = 0
    if not os.path.isdir(directory):
        return 0
    for base, _dirs, files in os.walk(directory):
        for fn in files:
            p = os.path.join(base, fn)
            if fn.endswith(suffixes) and rel(p) not in keep:
                os.remove(p)
                removed += 1
    return removed


# ---- clip index -----------------------------------------------------------
CLIP_INDEX = "clips.json"


def build_clip_index(directory):
    """Writes <directory>/clips.json: each WAV clip's frames, sample rate,
    channels and byte size by its path in the folder, so the app knows a
    clip's length without opening it (the size tells it when the file has
    changed since)."""
    entries = {}
    for root, dirs, files in os.walk(directory):
        dirs.sort()
        for fn in sorted(files):
            if not fn.endswith(".wav"):
                continue
            path = os.path.join(root, fn)
            with wave.open(path, "rb") as w:
                entries[os.path.relpath(path, directory).replace(os.sep, "/")] = {
                    "frames": w.getnframes(), "sampleRate": w.getframerate(),
                    "channels": w.getnchannels(), "bytes": os.path.getsize(path)}
    return write_if_changed(os.path.join(directory, CLIP_INDEX), dump_json(entries))


def main(argv):
    ap = argparse.ArgumentParser(description="Build Nuko's generated content (voices, sounds, pictures, video).")
    ap.add_argument("--force", action="store_true", help="ignore the cache and make everything again")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="parallel tool runs")
    ap.add_argument("--verbose", action="store_true", help="name every item made")
    args = ap.parse_args(argv)
    started = time.time()

    texts = load_texts()
    versions = tool_versions()
    manifest = Manifest(args.force)
    tasks = []   # (out, key, function, args)

    # voices
    for code, sid in voice_jobs(texts):
        out = os.path.join(CONTENT, "voice", code, sid + ".wav")
        text = texts[sid][code]
        key = digest(RECIPE_REV, "voice", speech_text(code, text), voice_settings(code), versions["espeak-ng"],
                     versions["sox"])
        tasks.append((out, key, synth_voice, (code, sid, text, out), ("voice", code, sid, text)))
    # sounds
    for name, recipe in SOUNDS:
        out = os.path.join(CONTENT, "sounds", name + ".wav")
        key = digest(RECIPE_REV, "sound", recipe, RATE, versions["sox"], versions["espeak-ng"])
        tasks.append((out, key, make_sound, (name, recipe, out), ("sound", name)))
    # pictures: the drawings, then the pictures that carry words
    svgs = {}
    for fn in sorted(os.listdir(ART)):
        if fn.endswith(".svg"):
            with open(os.path.join(ART, fn), encoding="utf-8") as f:
                svgs[fn[:-4]] = f.read()
    for name, text in template_pictures(texts).items():
        if name in svgs:
            raise BuildError(f"art/{name}.svg clashes with a picture made from a template")
        svgs[name] = text
    for name, text in svgs.items():
        out = os.path.join(CONTENT, "pictures", name + ".png")
        key = digest(RECIPE_REV, "picture", text, versions["rsvg-convert"])
        tasks.append((out, key, render_png, (text, out), ("picture", name)))
    # video
    with open(os.path.join(TEMPLATES, "s2_f0_video.svg.in"), encoding="utf-8") as f:
        vt = f.read()
    out = os.path.join(CONTENT, "video", "s2_f0.mp4")
    key = digest(RECIPE_REV, "video", vt, VIDEO_FRAMES, VIDEO_FPS, versions["rsvg-convert"], versions["ffmpeg"])
    tasks.append((out, key, make_video, (vt, out), ("video", "s2_f0")))

    keep = {rel(t[0]) for t in tasks}
    todo = [t for t in tasks if not manifest.fresh(t[0], t[1])]
    made = 0
    error = None
    if todo:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futs = {pool.submit(fn, *fargs): (out, key) for out, key, fn, fargs, _ in todo}
            for fut in concurrent.futures.as_completed(futs):
                out, key = futs[fut]
                try:
                    info = fut.result()
                except BuildError as e:
                    if error is None:
                        error = e
                        for f in futs:
                            f.cancel()
                    continue
                manifest.record(out, key, info)
                made += 1
                if args.verbose:
                    print(f"  made {rel(out)}")
    if error is not None:
        manifest.save(set(manifest.items))   # keep what was made
        raise error

    # word timings beside the clips (after them: each needs its clip's length)
    for out, key, _fn, _args, what in tasks:
        if what[0] != "voice":
            continue
        _, code, sid, text = what
        words_out = out[:-len(".wav")] + ".words.json"
        words_key = digest(key, "words", WORDS_REV)
        keep.add(rel(words_out))
        if manifest.fresh(words_out, words_key):
            continue
        try:
            info = make_words(code, sid, text, manifest.items[rel(out)]["length"], words_out)
        except BuildError:
            manifest.save(set(manifest.items))
            raise
        manifest.record(words_out, words_key, info)
        if args.verbose:
            print(f"  made {rel(words_out)}")

    # data assets and the table (cheap; written only when they change)
    data_changed = build_languages(texts) + build_banks(texts)
    removed = (prune(os.path.join(CONTENT, "voice"), keep, (".wav", ".words.json")) +
               prune(os.path.join(CONTENT, "sounds"), keep, (".wav",)) +
               prune(os.path.join(CONTENT, "pictures"), keep, (".png",)) +
               prune(os.path.join(CONTENT, "video"), keep, (".mp4",)))
    manifest.save(keep)
    data_changed += build_clip_index(os.path.join(CONTENT, "voice")) + build_clip_index(os.path.join(CONTENT, "sounds"))

    # report: clip lengths per language, and clips that look too short for their text
    per_lang, warnings = {}, []
    for out, key, _fn, _args, what in tasks:
        if what[0] != "voice":
            continue
        _, code, sid, text = what
        item = manifest.items[rel(out)]
        per_lang.setdefault(code, []).append(item["length"])
        if not plausible(code, text, item["length"]):
            warnings.append(f"  short for its text: {rel(out)} ({item['length']:.2f} s)")
    clips = sum(len(v) for v in per_lang.values())
    print(f"build-content: {len(tasks)} items, {made} made, {len(tasks) - len(todo)} from the cache, "
          f"{data_changed} data files written, {removed} stale files removed, {time.time() - started:.1f} s")
    print(f"  {clips} narration clips:" + "".join(
        f" {c} {min(v):.1f}-{max(v):.1f}s" for c, v in sorted(per_lang.items(), key=lambda kv: LANGS.index(kv[0]))))
    for w in warnings:
        print(w)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except BuildError as e:
        print(f"build-content: error: {e}", file=sys.stderr)
        sys.exit(1)
    except KeyboardInterrupt:
        print("build-content: interrupted", file=sys.stderr)
        sys.exit(130)
