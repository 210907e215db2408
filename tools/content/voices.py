"""The narration: which texts are narrated in which languages, the clips
content/voice/<code>/<id>.wav (espeak-ng, then sox) and the narration banks
content/data/*_voices.json that name them."""
import os
import re
import tempfile

from .clips import measure
from .common import CONTENT, BuildError, dump_json, run, write_if_changed
from .settings import LANGS, PROMPT_GROUPS, PROMPT_LANGS, RATE, STORY_BANKS
from .texts import story_banks

# espeak-ng names its voices its own way: Turkish is "tr" ("tk" would be
# Turkmen); Chinese uses the Mandarin voice that reads characters through its
# pinyin rules ("cmn" alone reads the pinyin digits as English words).
VOICE = {
    "es": "es", "en": "en-us", "pt": "pt-br", "zh": "cmn-latn-pinyin", "ja": "ja",
    "ko": "ko", "fr": "fr-fr", "it": "it", "de": "de", "ru": "ru", "tk": "tr",
}
VARIANT = "f3"          # a soft female variant for every language
SPEED = {"default": 140, "zh": 135, "ja": 140, "ko": 140}   # words per minute: slow-ish, for bedtime
PITCH = 48
WORD_GAP = 2            # extra pause between words, in 10 ms units

# Chinese characters with more than one reading, given the one meant here
# (睡着 is "shuì zháo": the voice alone reads its 着 as the "zhe" of 等着).
ZH_READINGS = (("船长", "船掌"), ("一只", "一支"), ("睡着", "睡zhao2"))


def spoken_line(entry, code):
    """The line the voice says: the entry's spoken form in that language, or
    its shown text."""
    return entry.get("spoken", {}).get(code, entry[code])


def speech_text(code, text):
    """The spoken line as handed to the synthesizer (the subtitle stays as
    written)."""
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
    """(code, id) of every clip: story lines (not titles) and prompts."""
    jobs = []
    for group, _bank in story_banks():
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


def synth_voice(code, sid, spoken, out):
    s = voice_settings(code)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        run(["espeak-ng", "-v", s["voice"], "-s", str(s["speed"]), "-p", str(s["pitch"]), "-g", str(s["gap"]),
             "-w", raw, "--stdin"], stdin=speech_text(code, spoken).encode("utf-8"))
        done = os.path.join(tmp, "out.wav")
        # mono 16-bit at the app's rate; trim the synthesizer's silences, then
        # a short lead-in and tail; a low-pass softens the voice a little.
        run(["sox", raw, "-r", str(s["rate"]), "-c", "1", "-b", "16", done,
             "silence", "1", "0.02", "0.3%", "reverse", "silence", "1", "0.02", "0.3%", "reverse",
             "lowpass", "6000", "gain", "-n", "-3", "pad", "0.15", "0.35"])
        dur, peak, rms = measure(done)
        if dur < 0.4 or peak < 0.05:
            raise BuildError(f"voice/{code}/{sid}.wav: no speech came out "
                             f"(length {dur:.2f} s, peak {peak:.3f}) for: {spoken!r}")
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


def bank(ids_by_lang):
    coll = []
    for code in LANGS:
        ids = ids_by_lang.get(code)
        if not ids:
            continue
        coll.append({"languageId": code,
                     "narrations": [{"stringId": sid, "voice": f"voice/{code}/{sid}.wav"} for sid in ids]})
    return {"kind": "TrSoundsData", "voicesCollection": coll}


def build_banks(texts):
    """Writes the narration banks of texts.json's groups (a story's bank is
    written by `nuko story build` with its scene); returns how many changed."""
    changed = 0
    for group, name in STORY_BANKS:
        ids = [sid for sid, e in texts.items() if e["group"] == group and not sid.endswith("_title")]
        changed += write_if_changed(os.path.join(CONTENT, "data", name + ".json"),
                                    dump_json(bank({c: ids for c in LANGS})))
    ids = [sid for sid, e in texts.items() if e["group"] in PROMPT_GROUPS]
    changed += write_if_changed(os.path.join(CONTENT, "data", "ui_voices.json"),
                                dump_json(bank({c: ids for c in PROMPT_LANGS})))
    return changed
