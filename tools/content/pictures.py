"""The pictures content/pictures/*.png (rsvg-convert): the drawings of
content/art, and the pictures that carry words (title card and credits roll
per language) made from content/art/templates; and the picture index
content/pictures/pictures.json."""
import hashlib
import json
import os
import tempfile
import zlib

from .common import ART, TEMPLATES, BuildError, dump_json, rel, run, write_if_changed
from .settings import LANGS

# Each language by its own name, as a child of that language reads it (the
# table's codes are not for showing: Turkish is "tk" there).
OWN_NAMES = {
    "es": "Español", "en": "English", "pt": "Português", "zh": "中文", "ja": "にほんご",
    "ko": "한국어", "fr": "Français", "it": "Italiano", "de": "Deutsch", "ru": "Русский", "tk": "Türkçe",
}


def xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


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


def sources(texts):
    """name -> svg text of every picture: the drawings, then the pictures
    that carry words."""
    svgs = {}
    for fn in sorted(os.listdir(ART)):
        if fn.endswith(".svg"):
            with open(os.path.join(ART, fn), encoding="utf-8") as f:
                svgs[fn[:-4]] = f.read()
    for name, text in template_pictures(texts).items():
        if name in svgs:
            raise BuildError(f"art/{name}.svg clashes with a picture made from a template")
        svgs[name] = text
    return svgs


PICTURE_INDEX = "pictures.json"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
MAX_PICTURE_PIXELS = 4096 * 4096
# colour type -> (channels, bit depths allowed)
PNG_COLOURS = {0: (1, (1, 2, 4, 8, 16)), 3: (1, (1, 2, 4, 8)), 2: (3, (8, 16)), 4: (2, (8, 16)),
               6: (4, (8, 16))}
ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))


def verify_png(data):
    """(width, height) when the PNG bytes read as `nuko check` reads a
    picture (every chunk whole with its checksum, a header a decoder reads, a
    palette where one is needed, picture data inflating to exactly the bytes
    its size says, at most MAX_PICTURE_PIXELS); None otherwise."""
    if len(data) < 24 or data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        return None
    w, h = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
    if w == 0 or h == 0 or w * h > MAX_PICTURE_PIXELS:
        return None
    at, expected, inflated = 8, 0, 0
    header = palette = seen_data = data_done = False
    colour = 0
    z = zlib.decompressobj()
    while True:
        if len(data) - at < 12:
            return None
        length = int.from_bytes(data[at:at + 4], "big")
        kind = data[at + 4:at + 8]
        if length > len(data) - at - 12:
            return None
        body = data[at + 8:at + 8 + length]
        if zlib.crc32(kind + body) != int.from_bytes(data[at + 8 + length:at + 12 + length], "big"):
            return None
        at += 12 + length
        if not header:
            if kind != b"IHDR" or length != 13:
                return None
            depth, colour = body[8], body[9]
            channels, depths = PNG_COLOURS.get(colour, (0, ()))
            if depth not in depths or body[10] != 0 or body[11] != 0 or body[12] > 1:
                return None
            bpp = channels * depth
            row = lambda pw, ph: ph * (1 + (pw * bpp + 7) // 8) if pw and ph else 0
            if body[12] == 0:
                expected = row(w, h)
            else:
                for x0, y0, dx, dy in ADAM7:
                    expected += row((w - x0 + dx - 1) // dx if w > x0 else 0,
                                    (h - y0 + dy - 1) // dy if h > y0 else 0)
            header = True
        elif kind == b"PLTE":
            palette = True
        elif kind == b"IDAT":
            if seen_data and data_done:
                return None
            if colour == 3 and not palette:
                return None
            seen_data = True
            if not data_done:
                try:
                    # never more than one byte past what the size allows
                    inflated += len(z.decompress(body, expected - inflated + 1))
                    while z.unconsumed_tail and inflated <= expected:
                        inflated += len(z.decompress(z.unconsumed_tail, expected - inflated + 1))
                except zlib.error:
                    return None
                if inflated > expected:
                    return None
                data_done = z.eof
        elif kind == b"IEND":
            break
        elif seen_data:
            data_done = True
    if not seen_data or inflated != expected:
        return None
    return w, h


def build_picture_index(directory):
    """Writes <directory>/pictures.json: each PNG picture that reads whole
    (verify_png) by its path in the folder, with its size in pixels, its
    bytes, its SHA-256 and its modification time (nanoseconds), so that
    `nuko check` decodes again only a picture changed since. A picture that
    does not read whole is left out: the check decodes it and says why. A
    picture whose digest is the one recorded is not decoded again here."""
    index = os.path.join(directory, PICTURE_INDEX)
    try:
        with open(index, encoding="utf-8") as f:
            before = json.load(f)
    except (OSError, ValueError):
        before = {}
    entries = {}
    for root, dirs, files in os.walk(directory):
        dirs.sort()
        for fn in sorted(files):
            if not fn.endswith(".png"):
                continue
            path = os.path.join(root, fn)
            name = os.path.relpath(path, directory).replace(os.sep, "/")
            made = os.stat(path)
            with open(path, "rb") as f:
                data = f.read()
            digest = hashlib.sha256(data).hexdigest()
            old = before.get(name) if isinstance(before, dict) else None
            if isinstance(old, dict) and old.get("sha256") == digest and isinstance(old.get("width"), int):
                size = old["width"], old["height"]
            else:
                size = verify_png(data)
            if size is None:
                continue
            entries[name] = {"width": size[0], "height": size[1], "bytes": made.st_size,
                             "sha256": digest, "modifiedNs": made.st_mtime_ns}
    return write_if_changed(index, dump_json(entries))
