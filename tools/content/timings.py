"""The word timings beside every narration clip,
content/voice/<code>/<id>.words.json: the line synthesized again through
libespeak-ng (ctypes) for its word events, moved onto the clip's time."""
import ctypes
import difflib
import os
import re
import tempfile
import threading
import unicodedata
import wave

from .common import BuildError, dump_json, rel, run, write_if_changed
from .voices import ZH_READINGS, speech_text, voice_settings

# The clip's lead-in and tail (see synth_voice's "pad").
CLIP_LEAD, CLIP_TAIL = 0.15, 0.35
_espeak_lock = threading.Lock()   # the library is not reentrant
_espeak = None


def spoken_spans(text, spoken):
    """For each character of the spoken line, the UTF-8 byte span [start,
    end) in the shown text of what it says: characters both lines share map
    one to one, a changed stretch of the spoken line maps as a whole onto the
    shown stretch it replaces, an added one onto nothing."""
    starts = [len(text[:i].encode("utf-8")) for i in range(len(text) + 1)]
    if spoken == text:
        return [(starts[i], starts[i + 1]) for i in range(len(text))]
    spans = []
    matcher = difflib.SequenceMatcher(None, text, spoken, autojunk=False)
    for op, i1, i2, j1, j2 in matcher.get_opcodes():
        if op == "equal":
            spans.extend((starts[i], starts[i + 1]) for i in range(i1, i2))
        elif op in ("replace", "insert"):
            spans.extend([(starts[i1], starts[i2])] * (j2 - j1))
    return spans


def speech_text_mapped(code, text, spoken=None):
    """speech_text of the spoken line with, for each character it hands over,
    the byte span in the shown text of what it says."""
    spoken = text if spoken is None else spoken
    chars = [(ch, *span) for ch, span in zip(spoken, spoken_spans(text, spoken))]

    def sub(pattern, repl):
        nonlocal chars
        cur = "".join(c for c, _, _ in chars)
        out, last = [], 0
        for m in re.finditer(pattern, cur):
            out.extend(chars[last:m.start()])
            # same length: character for character; else all onto the match's span
            if len(repl) == m.end() - m.start():
                out.extend((c, *chars[m.start() + k][1:]) for k, c in enumerate(repl))
            else:
                matched = chars[m.start():m.end()]
                span = (min(a for _, a, _ in matched), max(b for _, _, b in matched))
                out.extend((c, *span) for c in repl)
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
    return "".join(c for c, _, _ in chars), [span for _, *span in chars]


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


def select_voice(lib, voice):
    if lib.espeak_SetVoiceByName(voice.encode("utf-8")) != 0:
        # as the espeak-ng tool does: a voice not found by name is looked up by language
        select = Voice(languages=voice.encode("utf-8"))
        if lib.espeak_SetVoiceByProperties(ctypes.byref(select)) != 0:
            raise BuildError(f"libespeak-ng has no voice {voice}")


def espeak_words(code, speech):
    """(samples, rate, words, ends): the synthesized speech, its word events
    as (first char, char count, sample) and the clause ends as samples."""
    s = voice_settings(code)
    with _espeak_lock:
        lib, rate, state, _ = espeak_lib()
        state["samples"], state["events"] = bytearray(), []
        select_voice(lib, s["voice"])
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


def make_words(code, sid, text, spoken, clip_length, out):
    """Word timings of voice/<code>/<id>.wav, said from the spoken line: each
    word's start and end in the clip's seconds and its place in the subtitle
    (UTF-8 bytes of the shown text)."""
    speech, origin = speech_text_mapped(code, text, spoken)
    if speech != speech_text(code, spoken):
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
            start_byte = min(origin[k][0] for k in range(a, b))
            end_byte = max(origin[k][1] for k in range(a, b))
            if end_byte <= start_byte:   # said, but not in the shown text: lights nothing
                at = until
                continue
            words.append({"start": at, "end": until, "offset": start_byte, "length": end_byte - start_byte,
                          "text": text_bytes[start_byte:end_byte].decode("utf-8", "replace")})
            at = until
    doc = {"kind": "WordTimings", "text": text, "words": words}
    os.makedirs(os.path.dirname(out), exist_ok=True)
    write_if_changed(out, dump_json(doc))
    return {"words": len(words)}
