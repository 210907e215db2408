"""The pictures content/pictures/*.png (rsvg-convert): the drawings of
content/art, and the pictures that carry words (title card and credits roll
per language) made from content/art/templates."""
import os
import tempfile

from .common import ART, TEMPLATES, BuildError, rel, run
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
