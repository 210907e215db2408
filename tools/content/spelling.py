"""The check that every voice line can be said: a word of letters only that
espeak-ng cannot read as a word it spells out, letter by letter ("shhh" comes
out "es aitch aitch aitch"), which no parent would let pass. Such a line needs
a spoken form (see texts.py).

espeak-ng spells a word out when its rules find no vowel to say in it. Its
phoneme trace (libespeak-ng's espeak_SetPhonemeTrace) shows which way it
went: a word it reads is looked up whole ("Found: 'the'") or translated by
its rules ("Translate 'hello'"); a word it spells shows only the names of its
letters ("Found: 'h'"), or nothing at all."""
import ctypes
import os
import re
import tempfile

from .common import BuildError
from .settings import LANGS
from .timings import _espeak_lock, espeak_lib, select_voice
from .voices import speech_text, spoken_line, voice_jobs, voice_settings

_libc = None


def _c_library():
    global _libc
    if _libc is None:
        _libc = ctypes.CDLL(None)
        _libc.fopen.restype = ctypes.c_void_p
        _libc.fopen.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        _libc.fclose.argtypes = [ctypes.c_void_p]
    return _libc


def letter_words(speech):
    """The words of the line made of letters only (marks around them left
    off), longer than one letter: a lone letter is a word of its own."""
    out = []
    for word in speech.split():
        word = re.sub(r"^[^\w]+|[^\w]+$", "", word)
        if len(word) > 1 and word.isalpha():
            out.append(word)
    return out


def _reads_as_word(trace, word):
    if re.search(r"^Translate '", trace, re.M):
        return True
    found = re.findall(r"^Found: '_?([^']*)'", trace, re.M)
    return any(len(f) > 1 for f in found)


def spelled_out(code, words):
    """Those of the words espeak-ng would spell out in the language's voice."""
    voice = voice_settings(code)["voice"]
    libc = _c_library()
    spelled = []
    with _espeak_lock, tempfile.TemporaryDirectory() as tmp:
        lib = espeak_lib()[0]
        lib.espeak_TextToPhonemes.restype = ctypes.c_char_p
        lib.espeak_TextToPhonemes.argtypes = [ctypes.POINTER(ctypes.c_void_p), ctypes.c_int, ctypes.c_int]
        lib.espeak_SetPhonemeTrace.argtypes = [ctypes.c_int, ctypes.c_void_p]
        select_voice(lib, voice)
        path = os.path.join(tmp, "trace.txt")
        for word in words:
            f = libc.fopen(path.encode(), b"w")
            if not f:
                raise BuildError(f"cannot write the phoneme trace in {tmp}")
            lib.espeak_SetPhonemeTrace(8, f)   # espeakPHONEMES_TRACE
            data = ctypes.create_string_buffer(word.encode("utf-8") + b"\0")
            at = ctypes.c_void_p(ctypes.addressof(data))
            while at.value:
                lib.espeak_TextToPhonemes(ctypes.byref(at), 1, 0)   # espeakCHARS_UTF8
            lib.espeak_SetPhonemeTrace(0, None)
            libc.fclose(f)
            with open(path, encoding="utf-8", errors="replace") as t:
                if not _reads_as_word(t.read(), word):
                    spelled.append(word)
    return spelled


def check_lines(lines):
    """lines: (text id, language code, spoken line). Raises one BuildError
    naming every line with a word espeak-ng would spell out."""
    by_lang = {}
    for sid, code, line in lines:
        for word in letter_words(speech_text(code, line)):
            by_lang.setdefault(code, {}).setdefault(word.lower(), []).append(sid)
    errors = []
    for code in sorted(by_lang, key=lambda c: LANGS.index(c) if c in LANGS else len(LANGS)):
        words = by_lang[code]
        for word in spelled_out(code, sorted(words)):
            for sid in sorted(set(words[word])):
                errors.append(f"{sid} ({code}): espeak-ng would spell out '{word}' letter by letter; "
                              "give the line a spoken form")
    if errors:
        raise BuildError("voice lines that cannot be said:\n  " + "\n  ".join(errors))


def check_voice_lines(texts):
    check_lines([(sid, code, spoken_line(texts[sid], code)) for code, sid in voice_jobs(texts)])
