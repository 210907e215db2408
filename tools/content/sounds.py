"""The effect sounds content/sounds/*.wav (sox, espeak-ng) and their bank
content/data/nuko_sounds.json, and the music (sox): a lullaby of our own,
content/sounds/lullaby.wav, a seamless loop the scenes play (SceneMusic)."""
import os
import tempfile

from .clips import measure
from .common import CONTENT, BuildError, dump_json, run, write_if_changed
from .settings import RATE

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


# The lullaby: an original tune in G, three beats to the bar, two phrases of
# four bars. Soft sines with a little second partial over a low note on each
# bar, every note ringing on into the next; what rings past the end is laid
# over the start, so the loop has no seam. Nothing sounds above 1.4 kHz
# (a low-pass), well under the voices' upper band.
_HZ = {"C3": 130.81, "D3": 146.83, "G3": 196.00, "G4": 392.00, "A4": 440.00, "B4": 493.88,
       "D5": 587.33, "E5": 659.26}
_TUNE = [  # (note, beats) in order, 24 beats
    ("G4", 1), ("B4", 1), ("D5", 1), ("E5", 2), ("D5", 1), ("B4", 1), ("A4", 1), ("G4", 1), ("A4", 3),
    ("G4", 1), ("B4", 1), ("D5", 1), ("E5", 1), ("D5", 1), ("B4", 1), ("A4", 1), ("B4", 1), ("A4", 1),
    ("G4", 3)]
_BASS = ["G3", "C3", "G3", "D3", "G3", "C3", "D3", "G3"]   # one per bar


def _score():
    notes, at = [], 0
    for note, beats in _TUNE:
        notes.append([at, beats, _HZ[note], 1.0])
        at += beats
    notes += [[3 * bar, 3, _HZ[note], 0.45] for bar, note in enumerate(_BASS)]
    return {"kind": "music", "beat": 0.75, "beats": at, "ring": 1.8, "lowpass": 1400, "peak_db": -16,
            "notes": notes}


MUSIC = [("lullaby", _score())]


def make_music(name, score, out):
    """Renders a score (see _score) to a loop of exactly beats x beat seconds."""
    os.makedirs(os.path.dirname(out), exist_ok=True)
    beat, length = score["beat"], score["beats"] * score["beat"]
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, (at, beats, hz, gain) in enumerate(score["notes"]):
            part = os.path.join(tmp, f"n{i:03d}.wav")
            dur = beats * beat * score["ring"]
            run(["sox", "-n", "-r", str(RATE), "-b", "16", part, "synth", f"{dur:.3f}", "sine", f"{hz:.2f}",
                 "sine", f"{2 * hz:.2f}", "remix", "1v0.85,2v0.15",
                 "fade", "h", "0.04", f"{dur:.3f}", f"{dur - 0.04:.3f}", "vol", f"{gain:.2f}",
                 "pad", f"{at * beat:.3f}"])
            parts.append(part)
        mix, full = os.path.join(tmp, "mix.wav"), os.path.join(tmp, "full.wav")
        run(["sox", "-m", *parts, mix])
        run(["sox", mix, full, "sinc", f"-{score['lowpass']}", "pad", "0", "2", "reverb", "40", "50", "60"])
        body, tail = os.path.join(tmp, "body.wav"), os.path.join(tmp, "tail.wav")
        run(["sox", full, body, "trim", "0", f"{length:.3f}"])
        run(["sox", full, tail, "trim", f"{length:.3f}"])
        looped = os.path.join(tmp, "loop.wav")
        run(["sox", "-m", "-v", "1", body, "-v", "1", tail, looped])
        done = os.path.join(tmp, "out.wav")
        run(["sox", looped, "-r", str(RATE), "-c", "1", "-b", "16", done, "gain", "-n", str(score["peak_db"])])
        dur, peak, rms = measure(done)
        if peak < 0.02:
            raise BuildError(f"sounds/{name}.wav came out silent")
        os.replace(done, out)
    return {"length": round(dur, 3), "peak": round(peak, 3), "rms": round(rms, 4)}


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


def build_bank():
    """Writes the effect sound bank; returns whether it changed."""
    sounds = {"kind": "SoundsData",
              "sounds": [{"name": name, "audio": f"sounds/{name}.wav"} for name, _ in SOUNDS]}
    return write_if_changed(os.path.join(CONTENT, "data", "nuko_sounds.json"), dump_json(sounds))
