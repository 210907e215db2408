"""The WAV clips the build makes (voices and sounds): measuring one, and the
clip index content/{voice,sounds}/clips.json."""
import hashlib
import os
import re
import subprocess
import wave

from .common import dump_json, file_digest, run, write_if_changed


CLIP_INDEX = "clips.json"
# The index's own member holding its seal: the SHA-256 of the index's text
# with the seal written as 64 zeros. `nuko check` trusts the entries of an
# index whose seal holds for the clips unchanged since (no clip is named so:
# a content name holds no ':').
SEAL_KEY = ":sha256"


def sealed_json(entries):
    """The index's text, its seal first."""
    zeros = "0" * 64
    text = dump_json({SEAL_KEY: zeros, **entries})
    seal = hashlib.sha256(text.encode("utf-8")).hexdigest()
    unsealed = f'"{SEAL_KEY}": "{zeros}"'
    assert text.count(unsealed) == 1
    return text.replace(unsealed, f'"{SEAL_KEY}": "{seal}"')


def measure(path):
    dur = float(run(["sox", "--i", "-D", path]).strip())
    p = subprocess.run(["sox", path, "-n", "stat"], capture_output=True)
    stat = p.stderr.decode("utf-8", "replace")
    m = re.search(r"Maximum amplitude:\s*([-\d.e]+)", stat)
    r = re.search(r"RMS\s+amplitude:\s*([-\d.e]+)", stat)
    return dur, float(m.group(1)) if m else 0.0, float(r.group(1)) if r else 0.0


def build_clip_index(directory):
    """Writes <directory>/clips.json: each WAV clip's frames, sample rate,
    channels and byte size by its path in the folder, so the app knows a
    clip's length without opening it (the size tells it when the file has
    changed since), and the SHA-256 of the file as the build made it, so a
    check can tell a clip replaced since, with the file's modification time
    (nanoseconds) when it was hashed: a check hashes again only a file whose
    time or size is not the one recorded. The index is sealed (SEAL_KEY)."""
    entries = {}
    for root, dirs, files in os.walk(directory):
        dirs.sort()
        for fn in sorted(files):
            if not fn.endswith(".wav"):
                continue
            path = os.path.join(root, fn)
            made = os.stat(path)
            with wave.open(path, "rb") as w:
                entries[os.path.relpath(path, directory).replace(os.sep, "/")] = {
                    "frames": w.getnframes(), "sampleRate": w.getframerate(),
                    "channels": w.getnchannels(), "bytes": made.st_size,
                    "sha256": file_digest(path), "modifiedNs": made.st_mtime_ns}
    return write_if_changed(os.path.join(directory, CLIP_INDEX), sealed_json(entries))
