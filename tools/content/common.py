"""What every part of the content build shares: the content folder, the
error it stops with, running a tool, and writing a file."""
import hashlib
import json
import os
import shutil
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
TEXTS = os.path.join(CONTENT, "source", "texts.json")
# The texts of each story, as `nuko story build` compiles them from its script.
STORIES = os.path.join(CONTENT, "source", "stories")
ART = os.path.join(CONTENT, "art")
TEMPLATES = os.path.join(ART, "templates")


class BuildError(Exception):
    pass


def rel(path):
    return os.path.relpath(path, CONTENT).replace(os.sep, "/")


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


def file_digest(path):
    """The SHA-256 of a file's bytes, in hex: what a product was when made."""
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            h.update(block)
    return h.hexdigest()


def dump_json(obj):
    return json.dumps(obj, ensure_ascii=False, indent=2) + "\n"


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
