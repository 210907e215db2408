"""The cache: content/.build/manifest.json records every product with the
key of all its inputs, so an unchanged item is not made again; products no
source names any more are removed. Every key is worked out here."""
import hashlib
import json
import os
import threading

from .common import CONTENT, dump_json, file_digest, rel, write_if_changed

CACHE_DIR = os.path.join(CONTENT, ".build")
MANIFEST = os.path.join(CACHE_DIR, "manifest.json")

# Bump when a recipe changes in a way the hashed settings do not show.
RECIPE_REV = 3
# Bump when the word timings are worked out differently.
WORDS_REV = 5

# The folders of the made products and the files of theirs the cache owns:
# one of those no item names any more is stale.
PRODUCT_FOLDERS = [("voice", (".wav", ".words.json")), ("sounds", (".wav",)), ("pictures", (".png",)),
                   ("video", (".mp4",))]


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(json.dumps(p, sort_keys=True, ensure_ascii=False).encode("utf-8"))
        h.update(b"\0")
    return h.hexdigest()


# ---- keys: everything an item is made from ---------------------------------
def voice_key(speech, settings, versions):
    return digest(RECIPE_REV, "voice", speech, settings, versions["espeak-ng"], versions["sox"])


def words_key(clip_key, clip_digest, shown_text):
    # The timings follow the clip as made (a clip made again brings new ones);
    # the clip's key holds the spoken line, and the words also map onto the
    # shown one.
    return digest(clip_key, clip_digest, "words", WORDS_REV, shown_text)


def sound_key(recipe, rate, versions):
    return digest(RECIPE_REV, "sound", recipe, rate, versions["sox"], versions["espeak-ng"])


def picture_key(svg_text, versions):
    return digest(RECIPE_REV, "picture", svg_text, versions["rsvg-convert"])


def video_key(template, frames, fps, versions):
    return digest(RECIPE_REV, "video", template, frames, fps, versions["rsvg-convert"], versions["ffmpeg"])


# ---- the manifest -------------------------------------------------------------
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
        """Whether `out` is what the cache made from `key`: the same inputs,
        and the file still the one made (a file replaced or changed since is
        made again)."""
        item = self.items.get(rel(out))
        if item is None or item.get("key") != key or not os.path.exists(out):
            return False
        made = item.get("sha256")
        if made is None:
            # Recorded before the cache kept what it made: taken as it is, once.
            item["sha256"] = file_digest(out)
            return True
        return made == file_digest(out)

    def record(self, out, key, info):
        made = file_digest(out) if os.path.exists(out) else None
        with self.lock:
            self.items[rel(out)] = {"key": key, **info, "sha256": made}

    def save(self, keep):
        self.items = {k: v for k, v in self.items.items() if k in keep}
        os.makedirs(CACHE_DIR, exist_ok=True)
        write_if_changed(MANIFEST, dump_json({"rev": RECIPE_REV, "items": self.items}))


# ---- stale files --------------------------------------------------------------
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


def remove_stale(keep):
    """Removes every product file not in `keep` (paths as rel() gives them);
    returns how many."""
    return sum(prune(os.path.join(CONTENT, folder), keep, suffixes) for folder, suffixes in PRODUCT_FOLDERS)
