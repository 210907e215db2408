"""The effect sounds content/sounds/*.wav (sox, espeak-ng) and their bank
content/data/nuko_sounds.json."""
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
