#!/usr/bin/env python3
"""Draws the demo app's pictures as SVG sources into content/art/.

The SVG files are committed; this script is how they were drawn. Re-run it
after changing a shape here (python3 tools/draw-art.py), then rebuild the
content (tools/build-content.py) to render them to PNG.

Pictures that carry translated words (title cards, credits) are not drawn
here: they are filled in from content/source/texts.json at build time from
the templates content/art/templates/*.svg.in.
"""
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "content", "art")

NIGHT, NIGHT2 = "#1d2450", "#36407e"
DAY, DAY2 = "#9fd8f5", "#e8f7ff"
MOON, STAR = "#fff3c4", "#ffe98a"
WATER, WATER2 = "#35568f", "#4a6fae"
BODY, BELLY, CHEEK, LINE = "#c9b8f0", "#efe6ff", "#f7a8c4", "#4b3b73"


def svg(w, h, body, bg=None, rounded=False):
    """rounded: the picture is a card, all it shows inside its rounded corners."""
    grad = ""
    if rounded:
        body = (f'<clipPath id="card"><rect width="{w}" height="{h}" rx="18"/></clipPath>'
                f'<g clip-path="url(#card)">{body}</g>')
    if bg:
        a, b = bg
        grad = (f'<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
                f'<stop offset="0" stop-color="{a}"/><stop offset="1" stop-color="{b}"/>'
                f'</linearGradient></defs><rect width="{w}" height="{h}" rx="18" fill="url(#bg)"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{grad}{body}</svg>\n')


# ---- shapes -------------------------------------------------------------
def star(x, y, r, fill=STAR, points=5):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{x + rr * math.cos(a):.1f},{y + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke-linejoin="round"/>'


def sky_stars(w, h, n=14, seed=3):
    out, s = [], seed
    for i in range(n):
        s = (s * 1103515245 + 12345) % 2147483648
        x = 12 + s % (w - 24)
        s = (s * 1103515245 + 12345) % 2147483648
        y = 10 + s % int(h * 0.45)
        out.append(f'<circle cx="{x}" cy="{y}" r="{1.5 + (i % 3)}" fill="{STAR}" opacity="0.85"/>')
    return "".join(out)


def moon(x, y, r, smile=False):
    face = ""
    if smile:
        face = (f'<path d="M{x - r * .35},{y - r * .05} q{r * .12},-{r * .14} {r * .24},0" '
                f'stroke="#b59a4a" stroke-width="3" fill="none" stroke-linecap="round"/>'
                f'<path d="M{x + r * .11},{y - r * .05} q{r * .12},-{r * .14} {r * .24},0" '
                f'stroke="#b59a4a" stroke-width="3" fill="none" stroke-linecap="round"/>'
                f'<path d="M{x - r * .25},{y + r * .3} q{r * .25},{r * .22} {r * .5},0" '
                f'stroke="#b59a4a" stroke-width="3" fill="none" stroke-linecap="round"/>')
    return (f'<circle cx="{x}" cy="{y}" r="{r * 1.25}" fill="{MOON}" opacity="0.18"/>'
            f'<circle cx="{x}" cy="{y}" r="{r}" fill="{MOON}"/>'
            f'<circle cx="{x - r * .35}" cy="{y + r * .35}" r="{r * .12}" fill="#f1e2a6"/>' + face)


def water(w, h, top, c=WATER, c2=WATER2):
    d = f"M0,{top} " + " ".join(
        f"q{w / 16},{-8} {w / 8},0" for _ in range(8)) + f" V{h} H0 Z"
    return (f'<path d="{d}" fill="{c}"/>'
            f'<path d="M20,{top + 22} h40 M110,{top + 34} h50 M230,{top + 20} h36 '
            f'M300,{top + 40} h44" stroke="{c2}" stroke-width="4" stroke-linecap="round"/>')


def pond(w, h, top):
    cx, cy, rx, ry = w / 2, top + (h - top) * 0.55, w * 0.44, (h - top) * 0.42
    reeds = "".join(f'<path d="M{x},{cy - 2} q{d},-22 {2 * d},-34" stroke="#3f6b4a" stroke-width="3" fill="none" '
                    f'stroke-linecap="round"/><ellipse cx="{x + 2 * d}" cy="{cy - 38}" rx="3" ry="8" fill="#6b4a2e"/>'
                    for x, d in ((cx - rx + 10, -2), (cx - rx + 22, 2), (cx + rx - 14, 2), (cx + rx - 28, -2)))
    return (f'<path d="M0,{top} Q{w * .3},{top - 14} {w / 2},{top - 4} T{w},{top - 6} V{h} H0 Z" fill="#2b4a3e"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{WATER}"/>'
            f'<ellipse cx="{cx}" cy="{cy + 4}" rx="{rx * .7}" ry="{ry * .55}" fill="none" stroke="{WATER2}" stroke-width="3"/>'
            f'<ellipse cx="{cx}" cy="{cy + 6}" rx="{rx * .35}" ry="{ry * .25}" fill="none" stroke="{WATER2}" stroke-width="2"/>'
            + reeds)


def cloud(x, y, s=1.0, fill="#ffffff", op=1.0):
    scale = f"{s[0]},{s[1]}" if isinstance(s, tuple) else s   # (x, y): stretched
    return (f'<g transform="translate({x},{y}) scale({scale})" fill="{fill}" opacity="{op}">'
            f'<ellipse cx="0" cy="0" rx="46" ry="22"/><circle cx="-20" cy="-14" r="20"/>'
            f'<circle cx="12" cy="-20" r="26"/><circle cx="36" cy="-4" r="16"/></g>')


def boat(x, y, s=1.0, rot=0, sail=False):
    sail_d = ""
    if sail:
        sail_d = ('<path d="M0,-14 V-86 L46,-24 Z" fill="#fdf6e3"/>'
                  '<rect x="-3" y="-90" width="5" height="78" fill="#7a5230"/>'
                  '<path d="M2,-90 l22,7 l-22,7 z" fill="#e36b6b"/>')
    return (f'<g transform="translate({x},{y}) rotate({rot}) scale({s})">{sail_d}'
            f'<path d="M-62,-14 H62 Q52,22 0,24 Q-52,22 -62,-14 Z" fill="#e8a15c"/>'
            f'<path d="M-62,-14 H62 L58,-4 H-58 Z" fill="#c97d3c"/></g>')


NIGHTCAP = ('<path d="M-4,-50 q24,-24 44,-6 q-18,-2 -30,8 z" fill="#7d8ee0"/>'
            '<circle cx="42" cy="-56" r="6" fill="#fff"/>')
# a white-topped captain's cap: crown, navy band with a gold badge, visor
CAPTAIN_HAT = ('<path d="M-46,-58 Q-50,-92 0,-94 Q50,-92 46,-58 Z" fill="#fdfdf8"/>'
               '<rect x="-48" y="-64" width="96" height="15" rx="5" fill="#2f3e7a"/>'
               '<path d="M-40,-50 Q0,-36 40,-50 Q0,-44 -40,-50 Z" fill="#1f2a5a"/>'
               '<circle cx="0" cy="-57" r="6" fill="#f4c542"/>')


def nuko(x, y, s=1.0, mood="sleep", hat=None, drawn_z=False, z=True):
    """Nuko: a round, soft, lavender creature with little round ears.
    Moods: sleep (nightcap, z's), lie, awake, blink (awake, eyes shut for a
    moment, no nightcap) and waking (nightcap still on, eyes half open, a
    yawn). hat="captain" puts his captain's cap on; drawn_z draws his z's as
    lines instead of letters; z=False leaves them out (pictures with no
    letters in them at all)."""
    if mood == "lie":
        body = (f'<ellipse cx="0" cy="14" rx="72" ry="38" fill="{BODY}"/>'
                f'<ellipse cx="8" cy="24" rx="44" ry="20" fill="{BELLY}"/>'
                f'<circle cx="-54" cy="-14" r="14" fill="{BODY}"/><circle cx="-30" cy="-24" r="14" fill="{BODY}"/>'
                f'<circle cx="-54" cy="-14" r="7" fill="{CHEEK}"/><circle cx="-30" cy="-24" r="7" fill="{CHEEK}"/>')
        face = (f'<path d="M-52,8 q7,6 14,0 M-24,6 q7,6 14,0" stroke="{LINE}" stroke-width="3.5" fill="none" stroke-linecap="round"/>'
                f'<circle cx="-58" cy="20" r="6" fill="{CHEEK}" opacity=".8"/><circle cx="-6" cy="18" r="6" fill="{CHEEK}" opacity=".8"/>'
                f'<path d="M-36,20 q4,3 8,0" stroke="{LINE}" stroke-width="3" fill="none" stroke-linecap="round"/>')
        extra = (f'<text x="40" y="-30" font-family="DejaVu Sans" font-weight="bold" font-size="22" fill="{MOON}">z</text>'
                 f'<text x="58" y="-50" font-family="DejaVu Sans" font-weight="bold" font-size="16" fill="{MOON}">z</text>')
        if drawn_z:
            extra = zz(40, -46)
        if not z:
            extra = ""
        return f'<g transform="translate({x},{y}) scale({s})">{body}{face}{extra}</g>'
    body = (f'<circle cx="-32" cy="-42" r="16" fill="{BODY}"/><circle cx="32" cy="-42" r="16" fill="{BODY}"/>'
            f'<circle cx="-32" cy="-42" r="8" fill="{CHEEK}"/><circle cx="32" cy="-42" r="8" fill="{CHEEK}"/>'
            f'<ellipse cx="0" cy="0" rx="56" ry="50" fill="{BODY}"/>'
            f'<ellipse cx="0" cy="20" rx="34" ry="24" fill="{BELLY}"/>'
            f'<ellipse cx="-30" cy="44" rx="14" ry="8" fill="{BODY}"/><ellipse cx="30" cy="44" rx="14" ry="8" fill="{BODY}"/>')
    cheeks = (f'<circle cx="-32" cy="2" r="7" fill="{CHEEK}" opacity=".8"/>'
              f'<circle cx="32" cy="2" r="7" fill="{CHEEK}" opacity=".8"/>')
    if mood == "awake":
        face = (f'<circle cx="-18" cy="-10" r="7" fill="{LINE}"/><circle cx="18" cy="-10" r="7" fill="{LINE}"/>'
                f'<circle cx="-16" cy="-12" r="2.5" fill="#fff"/><circle cx="20" cy="-12" r="2.5" fill="#fff"/>'
                f'<path d="M-9,6 q9,9 18,0" stroke="{LINE}" stroke-width="3.5" fill="none" stroke-linecap="round"/>')
        extra = ""
    elif mood == "blink":
        face = (f'<path d="M-26,-10 q8,6 16,0 M10,-10 q8,6 16,0" stroke="{LINE}" stroke-width="3.5" fill="none" stroke-linecap="round"/>'
                f'<path d="M-9,6 q9,9 18,0" stroke="{LINE}" stroke-width="3.5" fill="none" stroke-linecap="round"/>')
        extra = ""
    elif mood == "waking":
        # heavy lids over half-open eyes, and a yawn
        face = (f'<circle cx="-18" cy="-8" r="6" fill="{LINE}"/><circle cx="18" cy="-8" r="6" fill="{LINE}"/>'
                f'<path d="M-26,-10 h16 M10,-10 h16" stroke="{BODY}" stroke-width="7"/>'
                f'<path d="M-26,-9 h16 M10,-9 h16" stroke="{LINE}" stroke-width="3" stroke-linecap="round"/>'
                f'<ellipse cx="0" cy="12" rx="6" ry="8" fill="{LINE}"/><ellipse cx="0" cy="15" rx="3.5" ry="4" fill="{CHEEK}"/>')
        extra = NIGHTCAP
    else:
        face = (f'<path d="M-26,-8 q8,7 16,0 M10,-8 q8,7 16,0" stroke="{LINE}" stroke-width="3.5" fill="none" stroke-linecap="round"/>'
                f'<ellipse cx="0" cy="8" rx="4" ry="3" fill="{LINE}" opacity=".7"/>')
        extra = (NIGHTCAP +
                 f'<text x="54" y="-56" font-family="DejaVu Sans" font-weight="bold" font-size="20" fill="{MOON}">z</text>'
                 f'<text x="70" y="-74" font-family="DejaVu Sans" font-weight="bold" font-size="14" fill="{MOON}">z</text>')
        if drawn_z:
            extra = NIGHTCAP + zz(54, -72, .9)
        if not z:
            extra = NIGHTCAP
    if hat == "captain":
        extra += CAPTAIN_HAT
    return f'<g transform="translate({x},{y}) scale({s})">{body}{cheeks}{face}{extra}</g>'


def firefly(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})"><circle r="18" fill="#fff59a" opacity=".35"/>'
            f'<ellipse cx="0" cy="0" rx="7" ry="5" fill="#e9f56b"/><ellipse cx="-7" cy="-1" rx="5" ry="4" fill="#4a3f2a"/>'
            f'<ellipse cx="-3" cy="-7" rx="6" ry="3" fill="#ffffff" opacity=".7"/></g>')


def frog(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})"><ellipse cx="0" cy="0" rx="26" ry="17" fill="#6cbf6a"/>'
            f'<circle cx="-12" cy="-14" r="8" fill="#6cbf6a"/><circle cx="12" cy="-14" r="8" fill="#6cbf6a"/>'
            f'<path d="M-16,-14 q4,3 8,0 M8,-14 q4,3 8,0" stroke="#24502a" stroke-width="2.5" fill="none"/>'
            f'<path d="M-8,2 q8,6 16,0" stroke="#24502a" stroke-width="2.5" fill="none"/>'
            f'<ellipse cx="0" cy="14" rx="34" ry="6" fill="#3f8a4e"/></g>')


def note(x, y):
    return (f'<g transform="translate({x},{y})" fill="{MOON}"><ellipse cx="0" cy="0" rx="6" ry="4.5"/>'
            f'<rect x="4" y="-22" width="2.5" height="22"/></g>')


def fish(x, y, s=1.0, c="#f2a65a"):
    return (f'<g transform="translate({x},{y}) scale({s})"><ellipse cx="0" cy="0" rx="24" ry="14" fill="{c}"/>'
            f'<path d="M20,0 l18,-12 v24 z" fill="{c}"/><circle cx="-12" cy="-3" r="3" fill="{LINE}"/></g>')


def splash(x, y):
    return "".join(f'<circle cx="{x + dx}" cy="{y + dy}" r="{r}" fill="#bfe3ff"/>'
                   for dx, dy, r in ((-20, -6, 5), (-8, -18, 4), (6, -22, 5), (20, -10, 4), (28, 2, 3)))


def island(x, y, s=1.0, moss="#7fbf7a", palm=False):
    p = ""
    if palm:
        p = ('<path d="M6,-30 q-6,-40 8,-74" stroke="#8a5a34" stroke-width="8" fill="none" stroke-linecap="round"/>'
             '<path d="M14,-104 q-30,-6 -46,14 q24,-4 46,-14 z M14,-104 q28,-10 46,8 q-24,-2 -46,-8 z '
             'M14,-104 q-10,-26 -34,-26 q18,10 34,26 z M14,-104 q14,-24 38,-20 q-22,6 -38,20 z" fill="#4fa35a"/>')
    return (f'<g transform="translate({x},{y}) scale({s})"><ellipse cx="0" cy="0" rx="90" ry="30" fill="#e9cf8e"/>'
            f'<ellipse cx="0" cy="-8" rx="66" ry="22" fill="{moss}"/>{p}</g>')


def flower(x, y, s=1.0, c="#f7a8c4"):
    petals = "".join(f'<circle cx="{12 * math.cos(a):.1f}" cy="{12 * math.sin(a):.1f}" r="9" fill="{c}"/>'
                     for a in [i * math.pi / 3 for i in range(6)])
    return (f'<g transform="translate({x},{y}) scale({s})"><path d="M0,0 v40" stroke="#6cbf6a" stroke-width="4"/>'
            f'{petals}<circle r="7" fill="#ffe27a"/></g>')


def bee(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})"><ellipse cx="-4" cy="-14" rx="10" ry="7" fill="#fff" opacity=".8"/>'
            f'<ellipse cx="8" cy="-14" rx="10" ry="7" fill="#fff" opacity=".8"/>'
            f'<ellipse cx="0" cy="0" rx="20" ry="14" fill="#ffd34d"/>'
            f'<path d="M-6,-13 v26 M6,-13 v26" stroke="#3b2f2f" stroke-width="5"/>'
            f'<path d="M-16,-2 q3,3 6,0" stroke="#3b2f2f" stroke-width="2" fill="none"/></g>')


def bunny(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})"><ellipse cx="-9" cy="-38" rx="7" ry="20" fill="#f4f1f8"/>'
            f'<ellipse cx="9" cy="-38" rx="7" ry="20" fill="#f4f1f8"/><ellipse cx="-9" cy="-38" rx="3" ry="13" fill="{CHEEK}"/>'
            f'<ellipse cx="9" cy="-38" rx="3" ry="13" fill="{CHEEK}"/><circle cx="0" cy="-10" r="18" fill="#f4f1f8"/>'
            f'<ellipse cx="0" cy="16" rx="22" ry="18" fill="#f4f1f8"/>'
            f'<path d="M-9,-12 q3,3 6,0 M3,-12 q3,3 6,0" stroke="{LINE}" stroke-width="2.2" fill="none"/>'
            f'<circle cx="0" cy="-4" r="2.5" fill="{CHEEK}"/></g>')


def rainbow(x, y, r, width=12):
    cols = ["#ef6f6c", "#f4a259", "#f6d55c", "#8bc784", "#6fa8dc", "#9b7fd1"]
    return "".join(f'<path d="M{x - r + i * width},{y} A{r - i * width},{r - i * width} 0 0 1 {x + r - i * width},{y}" '
                   f'stroke="{c}" stroke-width="{width}" fill="none"/>' for i, c in enumerate(cols))


def face_star(x, y, r, mood="smile"):
    return (star(x, y, r) +
            f'<path d="M{x - r * .25},{y - r * .02} q{r * .08},{r * .08} {r * .16},0 M{x + r * .09},{y - r * .02} '
            f'q{r * .08},{r * .08} {r * .16},0 M{x - r * .12},{y + r * .18} q{r * .12},{r * .12} {r * .24},0" '
            f'stroke="#b08a2a" stroke-width="{max(1.5, r * .06):.1f}" fill="none" stroke-linecap="round"/>')


def shell(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})"><path d="M0,18 L-24,-6 Q0,-30 24,-6 Z" fill="#f6c1b0"/>'
            f'<path d="M0,18 L-12,-16 M0,18 L0,-20 M0,18 L12,-16" stroke="#d98c7a" stroke-width="2.5"/></g>')


def monster(x, y, s=1.0, waving=False):
    arm = ('<path d="M48,-20 q26,-20 30,-46" stroke="#5cb88a" stroke-width="14" fill="none" stroke-linecap="round"/>'
           if waving else "")
    return (f'<g transform="translate({x},{y}) scale({s})">{arm}'
            f'<path d="M-60,20 Q-60,-60 0,-64 Q60,-60 60,20 Z" fill="#5cb88a"/>'
            f'<path d="M-36,-60 l8,-16 l8,14 M-4,-64 l8,-16 l8,16 M26,-58 l8,-14 l6,16" fill="#3f9a72"/>'
            f'<circle cx="-20" cy="-24" r="10" fill="#fff"/><circle cx="20" cy="-24" r="10" fill="#fff"/>'
            f'<circle cx="-18" cy="-22" r="5" fill="{LINE}"/><circle cx="22" cy="-22" r="5" fill="{LINE}"/>'
            f'<circle cx="-34" cy="-4" r="7" fill="{CHEEK}" opacity=".8"/><circle cx="34" cy="-4" r="7" fill="{CHEEK}" opacity=".8"/>'
            f'<path d="M-10,-4 q10,8 20,0" stroke="{LINE}" stroke-width="3" fill="none" stroke-linecap="round"/></g>')


def old_ship(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<rect x="-4" y="-110" width="7" height="100" fill="#6b4a2e"/>'
            f'<path d="M6,-104 q34,22 0,60 z" fill="#d9cdb3"/><path d="M-6,-100 q-30,20 0,54 z" fill="#cfc2a5"/>'
            f'<path d="M-80,-16 H80 L64,26 H-64 Z" fill="#8a6240"/>'
            f'<path d="M-80,-16 H80" stroke="#5c3f27" stroke-width="5"/>'
            f'<circle cx="-40" cy="4" r="6" fill="#5c3f27"/><circle cx="0" cy="4" r="6" fill="#5c3f27"/>'
            f'<circle cx="40" cy="4" r="6" fill="#5c3f27"/></g>')


def parrot(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})"><ellipse cx="0" cy="0" rx="14" ry="22" fill="#e8574f"/>'
            f'<circle cx="0" cy="-22" r="12" fill="#e8574f"/><path d="M8,-24 q12,2 6,12 z" fill="#f4c542"/>'
            f'<circle cx="2" cy="-25" r="2.5" fill="{LINE}"/><path d="M-6,-4 q-14,14 -4,30 l10,-14 z" fill="#4aa3df"/>'
            f'<path d="M-4,20 l-6,18 M4,20 l6,18" stroke="#4aa3df" stroke-width="5" stroke-linecap="round"/></g>')


def chest(x, y, s=1.0, open_=False, blanket=False):
    lid = ('<path d="M-34,-16 Q-34,-40 0,-40 Q34,-40 34,-16 Z" fill="#a86b3c"/>' if not open_ else
           '<path d="M-34,-18 Q-40,-56 -10,-66 L-4,-60 Q-30,-48 -26,-18 Z" fill="#a86b3c"/>')
    bl = ('<path d="M-30,-16 q10,-22 30,-8 q16,-20 30,6 z" fill="#8fb8e8"/>'
          '<path d="M-20,-14 l6,-6 M0,-16 l6,-6 M18,-14 l6,-6" stroke="#fff" stroke-width="3"/>' if blanket else "")
    return (f'<g transform="translate({x},{y}) scale({s})">{bl}'
            f'<rect x="-34" y="-16" width="68" height="40" rx="4" fill="#b97a45"/>{lid}'
            f'<rect x="-6" y="-20" width="12" height="14" rx="2" fill="#f4c542"/></g>')


def zz(x, y, s=1.0):
    """Two drawn z's over a sleeper (lines, not letters)."""
    one = ('<path d="M{a},{b} h{w} l-{w},{h} h{w}" stroke="' + MOON + '" stroke-width="{sw}" fill="none" '
           'stroke-linecap="round" stroke-linejoin="round"/>')
    return (f'<g transform="translate({x},{y}) scale({s})">' +
            one.format(a=0, b=0, w=14, h=16, sw=4) + one.format(a=18, b=-22, w=10, h=11, sw=3.2) + '</g>')


OWL, OWL_BELLY, OWL_WING = "#b08968", "#ecd9b8", "#8c6a4f"


def owl(x, y, s=1.0, eyes="open", wings=True):
    """An owl standing on its feet at (x, y): round brown body, ear tufts, big eyes."""
    if eyes == "open":
        face = (f'<circle cx="-11" cy="-40" r="10" fill="#fffaf0"/><circle cx="11" cy="-40" r="10" fill="#fffaf0"/>'
                f'<circle cx="-10" cy="-39" r="5" fill="{LINE}"/><circle cx="12" cy="-39" r="5" fill="{LINE}"/>'
                f'<circle cx="-8" cy="-41" r="1.8" fill="#fff"/><circle cx="14" cy="-41" r="1.8" fill="#fff"/>')
    else:
        face = (f'<path d="M-19,-40 q8,6 16,0 M3,-40 q8,6 16,0" stroke="{LINE}" stroke-width="3" fill="none" '
                f'stroke-linecap="round"/>')
    wing = (f'<ellipse cx="-27" cy="-20" rx="9" ry="19" fill="{OWL_WING}"/>'
            f'<ellipse cx="27" cy="-20" rx="9" ry="19" fill="{OWL_WING}"/>' if wings else "")
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<path d="M-24,-52 L-22,-74 L-8,-58 Z M24,-52 L22,-74 L8,-58 Z" fill="{OWL_WING}"/>'
            f'<ellipse cx="0" cy="-32" rx="30" ry="33" fill="{OWL}"/>{wing}'
            f'<ellipse cx="0" cy="-18" rx="17" ry="16" fill="{OWL_BELLY}"/>'
            f'<path d="M-8,-20 l4,4 l4,-4 M0,-12 l4,4 l4,-4" stroke="#c9a982" stroke-width="2" fill="none"/>'
            f'{face}<path d="M-4,-32 h8 l-4,7 z" fill="#f4a259"/>'
            f'<path d="M-8,0 v-4 M8,0 v-4" stroke="#f4a259" stroke-width="4" stroke-linecap="round"/></g>')


def pine(x, y, s=1.0, c="#22375a"):
    return (f'<g transform="translate({x},{y}) scale({s})" fill="{c}">'
            f'<rect x="-5" y="-14" width="10" height="14"/>'
            f'<path d="M0,-96 L26,-56 H12 L36,-14 H-36 L-12,-56 H-26 Z"/></g>')


def ground(w, h, top, c="#2b4a3e"):
    return f'<path d="M0,{top} Q{w * .3},{top - 12} {w / 2},{top - 4} T{w},{top - 6} V{h} H0 Z" fill="{c}"/>'


def tall_grass(x0, x1, base, height, seed=7):
    out, s, x = [], seed, x0
    while x <= x1:
        s = (s * 1103515245 + 12345) % 2147483648
        hh = height * (0.75 + (s % 50) / 200)
        d = 4 if (x // 9) % 2 else -4
        c = "#3f7a5a" if (x // 9) % 2 else "#4f8f66"
        out.append(f'<path d="M{x},{base} q{d},{-hh / 2:.0f} {2 * d},{-hh:.0f}" stroke="{c}" stroke-width="6" '
                   f'fill="none" stroke-linecap="round"/>')
        x += 9
    return "".join(out)


def stone(x, y, rx=26, ry=10):
    return (f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#8d93b5"/>'
            f'<ellipse cx="{x - rx * .25}" cy="{y - ry * .35}" rx="{rx * .45}" ry="{ry * .35}" fill="#aab0d2"/>')


def stream(w, top, bottom, c=WATER, c2=WATER2):
    """A band of water across the picture, from top to bottom, with a near bank below it."""
    d = f"M0,{top} " + " ".join(f"q{w / 16},{-6} {w / 8},0" for _ in range(8)) + f" V{bottom + 20} H0 Z"
    return (f'<path d="{d}" fill="{c}"/>'
            f'<path d="M30,{top + 14} h36 M150,{top + 24} h44 M270,{top + 12} h34" stroke="{c2}" stroke-width="4" '
            f'stroke-linecap="round"/>'
            f'<path d="M0,{bottom} Q{w * .4},{bottom - 10} {w * .7},{bottom - 2} T{w},{bottom - 4} V{bottom + 200} H0 Z" '
            f'fill="#2b4a3e"/>')


def hedgehog(x, y, s=1.0):
    """A sleepy hedgehog peeking out, facing right, its feet at (x, y)."""
    spikes = []
    for i in range(13):
        a = math.pi - i * math.pi / 12
        r = 46 if i % 2 else 34
        ry = 40 if i % 2 else 28
        spikes.append(f"{r * math.cos(a):.1f},{-ry * math.sin(a):.1f}")
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<polygon points="{" ".join(spikes)}" fill="#5e4636" stroke="#5e4636" stroke-linejoin="round"/>'
            f'<path d="M-34,0 Q-34,-28 0,-28 Q34,-28 34,0 Z" fill="#8a6a52"/>'
            f'<path d="M20,0 Q18,-26 36,-20 Q48,-14 54,-4 Q40,2 20,0 Z" fill="#e3c9a8"/>'
            f'<circle cx="54" cy="-5" r="4" fill="{LINE}"/>'
            f'<path d="M30,-14 q4,3 8,0" stroke="{LINE}" stroke-width="2.5" fill="none" stroke-linecap="round"/>'
            f'<circle cx="36" cy="-6" r="3.5" fill="{CHEEK}" opacity=".8"/></g>')


def duck(x, y, s=1.0):
    """A duck swimming, facing left, the waterline at (x, y)."""
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<path d="M-26,-6 Q-24,-26 4,-22 Q30,-20 34,-30 Q38,-6 22,0 Z" fill="#f6f1e4"/>'
            f'<path d="M0,-16 q12,-4 20,2 q-10,6 -20,-2 z" fill="#ddd6c4"/>'
            f'<circle cx="-20" cy="-30" r="12" fill="#f6f1e4"/>'
            f'<path d="M-30,-30 l-14,3 l14,4 z" fill="#f4a259"/>'
            f'<circle cx="-23" cy="-33" r="2.2" fill="{LINE}"/>'
            f'<path d="M-34,4 h20 M6,6 h26" stroke="{WATER2}" stroke-width="3" stroke-linecap="round"/></g>')


def owl_tree(x, y, s=1.0, lit=True):
    """The owls' old tree: a wide trunk on the ground at (x, y), a round door and a window."""
    glow = "#ffd27a" if lit else "#6b4a2e"
    halo = (f'<circle cx="0" cy="-24" r="30" fill="#ffd27a" opacity=".22"/>' if lit else "")
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<path d="M-40,0 Q-26,-10 -26,-60 L-24,-130 H24 L26,-60 Q26,-10 40,0 Z" fill="#6b4a2e"/>'
            f'<path d="M-10,-70 q-4,-20 4,-40 M12,-40 q6,-18 0,-34" stroke="#5a3d25" stroke-width="3" fill="none"/>'
            f'<circle cx="-46" cy="-150" r="40" fill="#2f5a4a"/><circle cx="46" cy="-150" r="40" fill="#2f5a4a"/>'
            f'<circle cx="0" cy="-176" r="50" fill="#3a6b55"/><circle cx="-20" cy="-130" r="34" fill="#3a6b55"/>'
            f'<circle cx="24" cy="-132" r="32" fill="#2f5a4a"/>'
            f'{halo}<ellipse cx="0" cy="-22" rx="14" ry="18" fill="{glow}" stroke="#4a3322" stroke-width="4"/>'
            f'<circle cx="6" cy="-22" r="2" fill="#4a3322"/>'
            f'<circle cx="-8" cy="-84" r="8" fill="{glow}" stroke="#4a3322" stroke-width="3"/></g>')
# ---- story 7: the night walk (no letters in any of its pictures) ----------
BEAK = "#f2a65a"


def meadow(w, h, top, fill="#2b4a3e"):
    """Night grass from `top` down, a gentle rise, a few tufts."""
    tufts = "".join(f'<path d="M{x},{top + dy} l4,-10 l3,10 l4,-8 l2,8" stroke="#3f6b4a" stroke-width="2.5" '
                    f'fill="none" stroke-linecap="round"/>'
                    for x, dy in ((24, 30), (110, 44), (200, 26), (300, 40), (350, 62), (70, 70)) if x < w)
    return (f'<path d="M0,{top} Q{w * .3},{top - 14} {w / 2},{top - 4} T{w},{top - 6} V{h} H0 Z" fill="{fill}"/>'
            + tufts)


def sheep(x, y, s=1.0, eyes="open", baby=False, lying=False, flip=False):
    """A sheep whose feet (or, lying, whose belly) rest at (x, y), facing
    left (flip: right): a woolly cloud of a body, a cream face with a tuft of
    wool on top, ears out to the sides, thin dark legs. baby: a lamb, its
    body smaller beside the same head."""
    wool, shade, face, ear, leg = "#f4f0fa", "#d9d0ea", "#f6dccb", "#e8bfae", "#6d6180"
    k = .72 if baby else 1.0
    rx, ry, r = 46 * k, 26 * k, 15 * k
    by = -(ry + 6) if lying else -(ry + 30 * k)
    legs = ""
    if lying:
        legs = (f'<ellipse cx="{-rx * .55:.1f}" cy="-3" rx="{9 * k:.1f}" ry="4.5" fill="{leg}"/>'
                f'<ellipse cx="{rx * .5:.1f}" cy="-3" rx="{9 * k:.1f}" ry="4.5" fill="{leg}"/>')
    else:
        legs = "".join(f'<rect x="{lx * k - 4:.1f}" y="{by + ry * .6:.1f}" width="8" height="{-by - ry * .6:.1f}" '
                       f'rx="4" fill="{leg}"/>' for lx in (-30, -14, 14, 30))
    bumps = [(rx * math.cos(a), by + ry * math.sin(a)) for a in [i * math.pi / 6 for i in range(12)]]
    body = ("".join(f'<circle cx="{bx:.1f}" cy="{bby + 3:.1f}" r="{r:.1f}" fill="{shade}"/>' for bx, bby in bumps) +
            "".join(f'<circle cx="{bx:.1f}" cy="{bby:.1f}" r="{r:.1f}" fill="{wool}"/>' for bx, bby in bumps) +
            f'<ellipse cx="0" cy="{by:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{wool}"/>')
    hx, hy = -rx - 4, by - ry * .55
    if eyes == "open":
        e = (f'<circle cx="{hx - 7}" cy="{hy}" r="3.4" fill="{LINE}"/><circle cx="{hx + 6}" cy="{hy}" r="3.4" fill="{LINE}"/>'
             f'<circle cx="{hx - 6}" cy="{hy - 1.2}" r="1.2" fill="#fff"/><circle cx="{hx + 7}" cy="{hy - 1.2}" r="1.2" fill="#fff"/>')
    else:
        e = (f'<path d="M{hx - 11},{hy} q4,3.5 8,0 M{hx + 2},{hy} q4,3.5 8,0" stroke="{LINE}" stroke-width="2.5" '
             f'fill="none" stroke-linecap="round"/>')
    head = (f'<ellipse cx="{hx - 17}" cy="{hy - 6}" rx="11" ry="5" fill="{ear}" transform="rotate(-18 {hx - 17} {hy - 6})"/>'
            f'<ellipse cx="{hx + 17}" cy="{hy - 6}" rx="11" ry="5" fill="{ear}" transform="rotate(18 {hx + 17} {hy - 6})"/>'
            f'<ellipse cx="{hx}" cy="{hy + 2}" rx="16" ry="19" fill="{face}"/>'
            f'<circle cx="{hx - 7}" cy="{hy - 16}" r="7" fill="{wool}"/><circle cx="{hx + 6}" cy="{hy - 17}" r="7" fill="{wool}"/>'
            f'<circle cx="{hx}" cy="{hy - 20}" r="7" fill="{wool}"/>'
            f'{e}<circle cx="{hx - 10}" cy="{hy + 7}" r="3.5" fill="{CHEEK}" opacity=".7"/>'
            f'<circle cx="{hx + 10}" cy="{hy + 7}" r="3.5" fill="{CHEEK}" opacity=".7"/>'
            f'<path d="M{hx - 3},{hy + 11} q3,3 6,0" stroke="{LINE}" stroke-width="2" fill="none" stroke-linecap="round"/>')
    turn = -s if flip else s
    return f'<g transform="translate({x},{y}) scale({turn},{s})">{legs}{body}{head}</g>'


def duck7(x, y, s=1.0, baby=False, eyes="open"):
    """A duck floating, facing left: round body, head, orange beak."""
    body, wing = ("#ffe27a", "#f6d55c") if baby else ("#fbf8f0", "#e4ddd0")
    eye = (f'<circle cx="-24" cy="-40" r="4" fill="{LINE}"/>' if eyes == "open" else
           f'<path d="M-29,-40 q5,4 10,0" stroke="{LINE}" stroke-width="2.5" fill="none" stroke-linecap="round"/>')
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<path d="M-30,-6 Q-32,22 4,24 Q40,24 46,-4 Q52,-24 40,-20 Q26,-14 10,-14 Q-10,-14 -30,-6 Z" fill="{body}"/>'
            f'<path d="M0,-6 Q18,-12 32,-4 Q22,10 4,8 Z" fill="{wing}"/>'
            f'<path d="M-30,-36 Q-34,-14 -22,-4 L-2,-12 Q-8,-28 -10,-36 Z" fill="{body}"/>'
            f'<circle cx="-20" cy="-36" r="18" fill="{body}"/>'
            f'<path d="M-36,-34 Q-52,-32 -52,-26 Q-44,-22 -34,-26 Z" fill="{BEAK}"/>{eye}</g>')


def teddy(x, y, s=1.0):
    """A teddy bear sitting, facing us."""
    fur, muzzle = "#b98a5e", "#ead2b0"
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<circle cx="-22" cy="-46" r="11" fill="{fur}"/><circle cx="22" cy="-46" r="11" fill="{fur}"/>'
            f'<circle cx="-22" cy="-46" r="5" fill="{muzzle}"/><circle cx="22" cy="-46" r="5" fill="{muzzle}"/>'
            f'<ellipse cx="0" cy="18" rx="28" ry="26" fill="{fur}"/>'
            f'<ellipse cx="0" cy="22" rx="16" ry="16" fill="{muzzle}"/>'
            f'<ellipse cx="-30" cy="10" rx="9" ry="16" fill="{fur}" transform="rotate(20 -30 10)"/>'
            f'<ellipse cx="30" cy="10" rx="9" ry="16" fill="{fur}" transform="rotate(-20 30 10)"/>'
            f'<ellipse cx="-16" cy="42" rx="12" ry="9" fill="{fur}"/><ellipse cx="16" cy="42" rx="12" ry="9" fill="{fur}"/>'
            f'<circle cx="0" cy="-28" r="26" fill="{fur}"/>'
            f'<ellipse cx="0" cy="-20" rx="12" ry="9" fill="{muzzle}"/>'
            f'<ellipse cx="0" cy="-24" rx="4.5" ry="3.5" fill="{LINE}"/>'
            f'<path d="M-5,-17 q5,4 10,0" stroke="{LINE}" stroke-width="2" fill="none" stroke-linecap="round"/>'
            f'<circle cx="-10" cy="-34" r="3.5" fill="{LINE}"/><circle cx="10" cy="-34" r="3.5" fill="{LINE}"/>'
            f'<path d="M-6,0 q6,5 12,0 l-6,6 z" fill="#e36b6b"/></g>')


def tree(x, y, s=1.0):
    """A tall round tree whose foot stands at (x, y); a branch to the right."""
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<path d="M-12,0 Q-8,-60 -10,-120 H10 Q8,-60 12,0 Z" fill="#5c4030"/>'
            f'<path d="M6,-96 q30,-6 56,-2" stroke="#5c4030" stroke-width="9" fill="none" stroke-linecap="round"/>'
            f'<circle cx="-30" cy="-150" r="42" fill="#2f5b4a"/><circle cx="24" cy="-166" r="46" fill="#356652"/>'
            f'<circle cx="-4" cy="-196" r="36" fill="#3c725c"/></g>')


def nest(x, y, s=1.0):
    """A nest's front rim, drawn over what sits in it."""
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<path d="M-44,-6 Q-40,22 0,24 Q40,22 44,-6 Q0,6 -44,-6 Z" fill="#8a6240"/>'
            f'<path d="M-38,2 q20,8 40,2 M-30,12 q22,6 50,-2 M-40,-4 q30,10 80,0" stroke="#b08458" stroke-width="2.5" '
            f'fill="none" stroke-linecap="round"/></g>')


def house(x, y, s=1.0, lit=True):
    """A little house whose foot stands at (x, y): a warm window and door."""
    glow = "#ffd98a" if lit else "#4a4f7a"
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<rect x="-44" y="-62" width="88" height="62" fill="#8e86c9"/>'
            f'<path d="M-56,-58 L0,-104 L56,-58 Z" fill="#5a4f9a"/>'
            f'<rect x="-32" y="-46" width="24" height="22" rx="3" fill="{glow}"/>'
            f'<rect x="8" y="-40" width="24" height="40" rx="10" fill="{glow}"/>'
            f'<circle cx="26" cy="-20" r="2.5" fill="#b07a2a"/></g>')


def pond7(x, y, rx, ry):
    return (f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="{WATER}"/>'
            f'<ellipse cx="{x}" cy="{y + 3}" rx="{rx * .7:.1f}" ry="{ry * .55:.1f}" fill="none" stroke="{WATER2}" stroke-width="3"/>')


def lily(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<path d="M0,0 m-34,0 a34,12 0 1,0 68,0 a34,12 0 1,0 -68,0 z M0,0 l30,-6 l4,6 z" fill="#4f9a5e"/></g>')


def bubbles(x, y, s=1.0):
    return "".join(f'<circle cx="{x + dx * s:.1f}" cy="{y + dy * s:.1f}" r="{r * s:.1f}" fill="none" stroke="#cfeaff" '
                   f'stroke-width="{max(1.5, 2.5 * s):.1f}"/>'
                   for dx, dy, r in ((0, 0, 5), (8, -16, 7), (-4, -34, 6), (10, -50, 8)))


def glow(x, y, r, c="#fff59a", op=.25):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}" opacity="{op}"/>'


def slippers(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})"><ellipse cx="-30" cy="0" rx="15" ry="8" fill="#f7a8c4"/>'
            f'<ellipse cx="30" cy="0" rx="15" ry="8" fill="#f7a8c4"/>'
            f'<circle cx="-38" cy="-3" r="4" fill="#fff"/><circle cx="22" cy="-3" r="4" fill="#fff"/></g>')


def bed(x, y, s=1.0):
    """A bed whose foot stands at (x, y), seen from the side, headboard left."""
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<rect x="-110" y="-96" width="16" height="96" rx="6" fill="#8a6240"/>'
            f'<rect x="94" y="-56" width="14" height="56" rx="6" fill="#8a6240"/>'
            f'<rect x="-100" y="-44" width="200" height="30" rx="8" fill="#efe6ff"/>'
            f'<rect x="-100" y="-18" width="200" height="12" fill="#a86b3c"/>'
            f'<ellipse cx="-70" cy="-50" rx="26" ry="12" fill="#ffffff"/></g>')


def blanket(x, y, w, s=1.0):
    """A blanket with dots, its top edge at (x, y), `w` wide."""
    dots = "".join(f'<circle cx="{x + 14 + i * (w - 28) / 5:.1f}" cy="{y + 14}" r="3" fill="#ffffff" opacity=".7"/>'
                   for i in range(6))
    return (f'<path d="M{x},{y} q{w / 2},-10 {w},0 v30 h-{w} z" fill="#8fb8e8"/>' + dots)


def room(w, h):
    """A bedroom at night: a window with the moon and stars, a floor."""
    return (f'<rect x="0" y="{h - 50}" width="{w}" height="50" fill="#2a2f5e"/>'
            f'<rect x="236" y="34" width="110" height="96" rx="8" fill="{NIGHT}" stroke="#8e86c9" stroke-width="6"/>'
            f'<circle cx="262" cy="56" r="2" fill="{STAR}"/><circle cx="330" cy="110" r="2.5" fill="{STAR}"/>'
            f'<circle cx="252" cy="112" r="1.8" fill="{STAR}"/>'
            f'<path d="M291,34 v96 M236,82 h110" stroke="#8e86c9" stroke-width="4"/>')


def frame(w, h, sky, *parts):
    return svg(w, h, "".join(parts), bg=sky)


# ---- backgrounds --------------------------------------------------------
# The backgrounds cover the whole window, whatever its shape, cut to it from
# their middle (never stretched): square, and large (1536 pixels a side: a
# 1920-pixel tablet enlarges them by a quarter, which their soft round shapes
# bear without blur, while two of them decoded stay within the stories' memory
# budget, the PeakMemoryOfOpen benchmark's). What matters stands
# in the middle band that every shape keeps: from a phone held upright
# (9:19.5, which keeps the middle 46 % of the width) to one on its side
# (19.5:9, the middle 46 % of the height). The moon or sun is there, and so
# is the hilltop line; the rest (more sky, more stars, more ground) is what a
# taller or wider window shows besides.
BACKDROP = 1024          # drawing units a side
BACKDROP_PIXELS = 1536   # rendered size
SAFE = (276, 748)        # the middle band, in drawing units, on both axes
# The main screen's moon: in that band, right of the middle and low enough
# to stay clear of the title in every shape, above the hills.
LIGHT = (676, 500)
# The stories' morning sun rises from behind the hills, right of the middle,
# below the title card the day brings.
SUNRISE = (690, 610)


def hills(top, fill, bumps, seed):
    """A line of rounded hills across the whole width, about `top` high."""
    step = BACKDROP / bumps
    d, s = f"M0,{top}", seed
    for i in range(bumps):
        s = (s * 1103515245 + 12345) % 2147483648
        rise = 14 + s % 22
        d += f" q{step / 2:.1f},{-rise} {step:.1f},{(s >> 8) % 9 - 4}"
    return f'<path d="{d} V{BACKDROP} H0 Z" fill="{fill}"/>'


def backdrop(day, light=False):
    n = BACKDROP
    # The moon and sun with their glow wholly inside the band that every
    # shape keeps.
    assert all(SAFE[0] + 58 <= c <= SAFE[1] - 58 for c in LIGHT + SUNRISE)
    top, bottom = (DAY, DAY2) if day else (NIGHT, NIGHT2)
    sky = (f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           f'<stop offset="0" stop-color="{top}"/><stop offset="0.65" stop-color="{bottom}"/>'
           f'</linearGradient></defs><rect width="{n}" height="{n}" fill="url(#sky)"/>')
    if day:
        body = (f'<circle cx="{SUNRISE[0]}" cy="{SUNRISE[1]}" r="58" fill="#ffe9a8" opacity="0.45"/>'
                f'<circle cx="{SUNRISE[0]}" cy="{SUNRISE[1]}" r="46" fill="#ffd96b"/>' +
                # in the middle band, then beyond it on every side
                cloud(420, 440, 1.4) + cloud(820, 400, 1.0) + cloud(300, 330, .7, op=.85) +
                cloud(130, 470, 1.2) + cloud(930, 400, 1.1) + cloud(470, 150, 1.1) + cloud(780, 230, .8) +
                hills(640, "#a6dca0", 5, 7) + hills(705, "#8fd18a", 4, 11) + hills(860, "#7cc47a", 3, 5))
        flowers = "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="{c}"/>'
                          for x, y, c in [(340, 760, "#f7a8c4"), (420, 790, "#ffe98a"), (610, 770, "#ffffff"),
                                          (700, 800, "#f7a8c4"), (200, 900, "#ffe98a"), (860, 930, "#ffffff")])
        body += flowers
    else:
        body = (sky_stars(n, 1390, 110, seed=5) + (moon(*LIGHT, 44) if light else "") +
                hills(640, "#2b3566", 5, 7) + hills(705, "#252e5c", 4, 11) + hills(860, "#202850", 3, 5))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{BACKDROP_PIXELS}" '
            f'height="{BACKDROP_PIXELS}" viewBox="0 0 {n} {n}">{sky}{body}</svg>\n')


# ---- pictures -----------------------------------------------------------
def pictures():
    W, H = 384, 256
    night = (NIGHT, NIGHT2)
    P = {}
    # Nuko and backgrounds
    P["nuko_sleeping"] = svg(256, 256, nuko(128, 150, 1.5, "sleep"))
    P["nuko_lying"] = svg(256, 256, nuko(138, 150, 1.35, "lie"))
    P["nuko_awake"] = svg(256, 256, nuko(128, 150, 1.5, "awake"))
    P["nuko_blink"] = svg(256, 256, nuko(128, 150, 1.5, "blink"))
    P["nuko_waking"] = svg(256, 256, nuko(128, 150, 1.5, "waking"))
    # The stories' night has no moon of its own (their pictures have theirs);
    # the main and loading screens' has one.
    P["bg_night"] = backdrop(day=False)
    P["bg_night_moon"] = backdrop(day=False, light=True)
    P["bg_day"] = backdrop(day=True)
    # story 2
    # The moon stays where the video leaves it, through the whole story.
    P["s2_f0"] = frame(W, H, night, sky_stars(W, H), moon(288, 70, 30), pond(W, H, 170), boat(150, 206, .7))
    P["s2_f1"] = frame(W, H, night, sky_stars(W, H), moon(288, 70, 30), water(W, H, 190),
                       boat(190, 200, 1.0, rot=-4), nuko(190, 168, .45, "sleep"))
    P["s2_f2"] = frame(W, H, night, sky_stars(W, H, 10), moon(288, 70, 30), water(W, H, 190), boat(180, 200, 1.0, rot=3),
                       nuko(180, 168, .45, "sleep"), firefly(250, 150, 1.3), firefly(290, 110, .8))
    P["s2_f3"] = frame(W, H, night, sky_stars(W, H, 10), moon(288, 70, 30), water(W, H, 190), boat(110, 205, .8),
                       nuko(110, 178, .36, "sleep"), frog(250, 196), frog(320, 206, .8), note(236, 150), note(300, 130))
    P["s2_f4"] = frame(W, H, night, sky_stars(W, H, 12), moon(288, 70, 30), water(W, H, 190), boat(120, 205, .8),
                       nuko(120, 178, .36, "sleep"), fish(270, 150, 1.2), splash(270, 196))
    P["s2_f5"] = frame(W, H, night, sky_stars(W, H, 16), moon(288, 70, 30), water(W, H, 200),
                       island(230, 200, 1.0), boat(80, 210, .6), nuko(80, 190, .27, "sleep"))
    P["s2_f6"] = frame(W, H, night, sky_stars(W, H, 18), moon(288, 70, 30, smile=True), water(W, H, 210),
                       island(170, 210, 1.2), nuko(170, 170, .55, "lie"))
    # story 3
    sky3 = ("#3a3f86", "#8e86c9")
    P["s3_f0"] = frame(W, H, sky3, sky_stars(W, H, 8), cloud(90, 200, 1.2), cloud(280, 210, 1.4),
                       cloud(300, 90, .7, op=.8), nuko(180, 120, .6, "sleep"))
    P["s3_f1"] = frame(W, H, sky3, cloud(192, 226, 2.2),
                       '<path d="M192,220 Q120,150 60,90" stroke="#f7a8c4" stroke-width="14" fill="none" stroke-linecap="round"/>'
                       '<path d="M192,220 Q192,140 192,70" stroke="#f6d55c" stroke-width="14" fill="none" stroke-linecap="round"/>'
                       '<path d="M192,220 Q264,150 324,90" stroke="#ffe98a" stroke-width="14" fill="none" stroke-linecap="round" stroke-dasharray="4 18"/>',
                       flower(60, 70, .9), rainbow(192, 70, 30, 5), star(324, 76, 16), nuko(192, 212, .4, "awake"))
    P["s3_choice_a"] = svg(128, 128, cloud(64, 96, .9) + flower(44, 56, .9) + flower(84, 50, .8, "#f6d55c"),
                           bg=sky3)
    P["s3_choice_b"] = svg(128, 128, rainbow(64, 100, 50, 8) + cloud(30, 104, .5) + cloud(98, 104, .5), bg=sky3)
    P["s3_choice_c"] = svg(128, 128, star(64, 60, 34) + star(26, 30, 10) + star(102, 36, 8), bg=sky3)
    P["s3_a_f0"] = frame(W, H, sky3, cloud(192, 232, 2.6), flower(80, 160, 1.1), flower(130, 150, .9, "#f6d55c"),
                         flower(300, 160, 1.0, "#9b7fd1"), bee(150, 90), bunny(280, 180), nuko(200, 190, .4, "awake"))
    P["s3_a_choice_1"] = svg(128, 128, bee(64, 68, 1.8), bg=sky3)
    P["s3_a_choice_2"] = svg(128, 128, bunny(64, 80, 1.3), bg=sky3)
    P["s3_a1_f0"] = frame(W, H, sky3, cloud(192, 232, 2.6), flower(110, 170, 1.2), bee(150, 110, 1.3),
                          '<path d="M196,150 q6,12 0,16 q-6,-4 0,-16 z" fill="#f4b942"/>', nuko(240, 180, .6, "sleep"))
    P["s3_a2_f0"] = frame(W, H, sky3, cloud(192, 232, 2.6),
                          '<ellipse cx="192" cy="196" rx="110" ry="26" fill="#f7a8c4"/>'
                          '<ellipse cx="192" cy="190" rx="90" ry="16" fill="#fbd0df"/>',
                          bunny(250, 170, .9), nuko(150, 178, .55, "lie"))
    P["s3_b_f0"] = frame(W, H, sky3, rainbow(192, 220, 150, 14), cloud(60, 226, 1.3), cloud(320, 226, 1.3),
                         nuko(192, 200, .4, "awake"))
    P["s3_b_choice_1"] = svg(128, 128, rainbow(64, 110, 56, 7) + nuko(100, 96, .22, "awake"), bg=sky3)
    P["s3_b_choice_2"] = svg(128, 128,
                             '<rect x="28" y="30" width="72" height="60" rx="6" fill="#fff"/>'
                             '<circle cx="50" cy="54" r="10" fill="#6fa8dc"/><circle cx="78" cy="64" r="12" fill="#f7a8c4"/>'
                             '<path d="M86,104 l20,-40" stroke="#8a5a34" stroke-width="5" stroke-linecap="round"/>'
                             '<circle cx="106" cy="62" r="5" fill="#ef6f6c"/>', bg=sky3)
    P["s3_b1_f0"] = frame(W, H, sky3, rainbow(120, 240, 150, 12), cloud(280, 220, 2.0), cloud(330, 200, 1.0),
                          nuko(280, 180, .5, "awake"))
    P["s3_b2_f0"] = frame(W, H, sky3, cloud(192, 236, 2.6),
                          '<rect x="90" y="40" width="200" height="140" rx="10" fill="#fffdf6"/>'
                          '<circle cx="150" cy="100" r="30" fill="#6fa8dc"/><circle cx="234" cy="96" r="32" fill="#f7a8c4"/>',
                          nuko(320, 196, .4, "awake"))
    P["s3_c_f0"] = frame(W, H, night, sky_stars(W, H, 30), face_star(110, 110, 16), face_star(270, 110, 60),
                         nuko(190, 200, .4, "awake"))
    P["s3_c_choice_1"] = svg(128, 128, sky_stars(128, 128, 6) + face_star(64, 64, 18), bg=night)
    P["s3_c_choice_2"] = svg(128, 128, face_star(64, 66, 52), bg=night)
    P["s3_c1_f0"] = frame(W, H, night, sky_stars(W, H, 30),
                          '<circle cx="192" cy="130" r="70" fill="#fff59a" opacity=".25"/>',
                          nuko(192, 150, .8, "sleep"), face_star(192, 158, 18))
    P["s3_c2_f0"] = frame(W, H, night, sky_stars(W, H, 30), moon(60, 60, 20),
                          '<path d="M40,220 Q180,120 340,160" stroke="#ffe98a" stroke-width="3" fill="none" stroke-dasharray="2 10"/>',
                          face_star(240, 150, 56), nuko(240, 106, .45, "sleep"))
    # story 4
    sea = ("#24306a", "#4f5fa8")
    # One moon, in one place and of one size, in every frame of the story.
    MOON4, MOON4_SMILE = moon(300, 60, 26), moon(300, 60, 26, smile=True)
    P["s4_f0"] = frame(W, H, sea, sky_stars(W, H, 10), MOON4, water(W, H, 190),
                       boat(180, 196, 1.1, sail=True), nuko(150, 168, .36, "awake", hat="captain"))
    P["s4_f1"] = frame(W, H, sea, sky_stars(W, H, 8), MOON4, water(W, H, 180), island(70, 184, .6, palm=True),
                       monster(196, 190, .7), old_ship(316, 176, .6))
    P["s4_choice_isle"] = svg(128, 128, water(128, 128, 90) + island(64, 92, .55, palm=True), bg=sea)
    P["s4_choice_monster"] = svg(128, 128, water(128, 128, 96) + monster(64, 104, .8), bg=sea)
    P["s4_choice_ship"] = svg(128, 128, water(128, 128, 96) + old_ship(64, 94, .62), bg=sea)
    P["s4_isle_f0"] = frame(W, H, sea, sky_stars(W, H, 8), MOON4, water(W, H, 200), island(192, 200, 1.5, palm=True),
                            nuko(150, 170, .36, "awake", hat="captain"), shell(230, 184, 1.0))
    P["s4_isle_f1"] = frame(W, H, sea, sky_stars(W, H, 8), MOON4, water(W, H, 190), island(70, 196, .6),
                            boat(260, 200, 1.0, sail=True), nuko(240, 172, .34, "awake", hat="captain"), shell(286, 178, .6))
    P["s4_monster_f0"] = frame(W, H, sea, sky_stars(W, H, 8), MOON4, water(W, H, 200), monster(250, 200, 1.2),
                               boat(90, 206, .8, sail=True), nuko(76, 182, .3, "awake", hat="captain"))
    P["s4_monster_f1"] = frame(W, H, sea, sky_stars(W, H, 8), MOON4, water(W, H, 200), monster(260, 200, 1.1, waving=True),
                               splash(180, 196), splash(120, 200), boat(90, 206, .8, sail=True), nuko(76, 182, .3, "awake", hat="captain"))
    P["s4_ship_f0"] = frame(W, H, sea, sky_stars(W, H, 8), MOON4, water(W, H, 214), old_ship(192, 190, 1.2),
                            chest(130, 160, .9), parrot(130, 112, .9), nuko(250, 150, .34, "awake", hat="captain"))
    P["s4_ship_f1"] = frame(W, H, sea, sky_stars(W, H, 8), MOON4, water(W, H, 214), old_ship(192, 190, 1.2),
                            chest(150, 160, .9, open_=True, blanket=True), nuko(240, 150, .34, "awake", hat="captain"))
    P["s4_final_f0"] = frame(W, H, night, sky_stars(W, H, 34), MOON4, water(W, H, 196),
                             boat(150, 202, 1.0, sail=True), nuko(130, 176, .32, "awake", hat="captain"))
    P["s4_final_f1"] = frame(W, H, night, sky_stars(W, H, 34), MOON4_SMILE, water(W, H, 196),
                             boat(150, 202, 1.1, sail=True), nuko(132, 172, .4, "lie"),
                             '<path d="M100,178 q30,-14 70,0 v10 h-70 z" fill="#8fb8e8"/>',
                             monster(320, 214, .5), note(268, 140), note(290, 120))
    # story 6: the little owl's way home, through the grass or over the stream, to her tree
    # One moon, in one place and of one size, in every frame of the story.
    MOON6, MOON6_SMILE = moon(64, 50, 22), moon(64, 50, 22, smile=True)

    def frame6(*parts):   # a card: the ground, the stream and the tree stay inside its rounded corners
        return svg(W, H, "".join(parts), bg=night, rounded=True)
    P["s6_f0"] = frame6(sky_stars(W, H, 14), MOON6, ground(W, H, 200),
                       pine(30, 208, 1.0), pine(84, 202, .75), pine(352, 206, .95), pine(300, 200, .7),
                       stone(192, 206, 40, 14), owl(192, 196, 1.0))
    P["s6_f1"] = frame6(sky_stars(W, H, 12), MOON6, ground(W, H, 196),
                       pine(150, 196, .6), pine(330, 194, .6),
                       f'<path d="M236,256 Q262,222 384,204 V238 Q320,244 300,256 Z" fill="{WATER}"/>',
                       stone(310, 234, 16, 6), stone(352, 222, 14, 5),
                       tall_grass(4, 130, 256, 92), nuko(196, 196, .4, "awake"), owl(242, 218, .55))
    P["s6_grass_f0"] = frame6(sky_stars(W, H, 10), MOON6, ground(W, H, 200),
                             nuko(170, 182, .45, "awake"), owl(170, 160, .4),
                             tall_grass(0, 384, 256, 84, seed=11),
                             firefly(86, 124), firefly(250, 112, .9), firefly(306, 152, .8), firefly(120, 168, .7),
                             firefly(336, 92, .6))
    P["s6_grass_f1"] = frame6(sky_stars(W, H, 10), MOON6, ground(W, H, 200),
                             nuko(110, 184, .42, "awake"), owl(110, 162, .36),
                             tall_grass(0, 384, 256, 76, seed=5), hedgehog(258, 236, 1.0),
                             firefly(300, 160, .7), firefly(330, 134, .7), firefly(358, 110, .6))
    P["s6_stream_f0"] = frame6(sky_stars(W, H, 12), MOON6, ground(W, H, 160),
                              pine(300, 166, .6), pine(350, 164, .5), stream(W, 168, 236),
                              stone(66, 214, 28, 9), stone(148, 200, 28, 9), stone(232, 210, 28, 9),
                              stone(314, 198, 28, 9), nuko(148, 174, .42, "awake"),
                              '<path d="M176,170 Q204,134 228,160" stroke="#ffe98a" stroke-width="3" fill="none" '
                              'stroke-dasharray="3 8" stroke-linecap="round"/>',
                              owl(236, 184, .42))
    P["s6_stream_f1"] = frame6(sky_stars(W, H, 12), MOON6, ground(W, H, 160),
                              owl_tree(330, 166, .45), stream(W, 168, 232), duck(226, 204, 1.1),
                              nuko(76, 212, .4, "awake"), owl(120, 236, .45))
    P["s6_home_f0"] = frame6(sky_stars(W, H, 14), MOON6, ground(W, H, 206),
                            pine(352, 210, .8), owl_tree(210, 218, .92),
                            nuko(74, 212, .34, "awake"), owl(112, 234, .4))
    P["s6_home_f1"] = frame6(sky_stars(W, H, 14), MOON6, ground(W, H, 206),
                            owl_tree(316, 214, .8), owl(204, 236, 1.25, wings=False), owl(204, 238, .55),
                            f'<g transform="translate(204,236) scale(1.25)" fill="{OWL_WING}">'
                            '<ellipse cx="-20" cy="-16" rx="9" ry="22" transform="rotate(-38 -20 -16)"/>'
                            '<ellipse cx="20" cy="-16" rx="9" ry="22" transform="rotate(38 20 -16)"/></g>',
                            nuko(86, 206, .44, "awake"), star(140, 120, 7), star(260, 110, 6))
    P["s6_home_f2"] = frame6(sky_stars(W, H, 18), MOON6_SMILE,
                            '<rect x="330" y="0" width="70" height="256" fill="#6b4a2e"/>'
                            '<circle cx="350" cy="10" r="56" fill="#2f5a4a"/><circle cx="300" cy="-6" r="40" fill="#3a6b55"/>'
                            '<path d="M340,160 Q200,150 30,176 L30,188 Q200,170 340,184 Z" fill="#6b4a2e"/>'
                            '<path d="M330,160 Q200,150 40,175" stroke="#5f9a6a" stroke-width="6" fill="none" '
                            'stroke-linecap="round"/>',
                            nuko(128, 138, .5, "lie", drawn_z=True), owl(232, 158, .5, eyes="shut"),
                            owl(270, 156, .72, eyes="shut"))
    P["s6_grass"] = svg(128, 128, ground(128, 128, 96) + tall_grass(6, 122, 128, 70) + firefly(40, 40, .9) +
                        firefly(88, 30, .7) + firefly(104, 64, .6), bg=night)
    P["s6_stream"] = svg(128, 128, ground(128, 128, 56) + stream(128, 64, 112) + stone(28, 96, 16, 6) +
                         stone(64, 84, 16, 6) + stone(100, 96, 16, 6), bg=night)
    # story 7: a night walk for children who cannot read yet. Each choice
    # is one thing alone on its card (a sheep, a duck, a star, a teddy bear, a
    # frog, a fish); no picture has letters in it, not even Nuko's z's.
    MOON7, MOON7_SMILE = moon(330, 46, 22), moon(330, 46, 22, smile=True)
    P["s7_f0"] = frame(W, H, night, sky_stars(W, H, 14), MOON7, meadow(W, H, 190), house(86, 200, 1.0),
                       nuko(220, 168, .42, "awake"), slippers(220, 188, .42))
    P["s7_f1"] = frame(W, H, night, sky_stars(W, H, 14), MOON7, meadow(W, H, 190), tree(40, 204, .6),
                       sheep(104, 216, .48, lying=True), sheep(156, 218, .44, baby=True, flip=True),
                       pond7(300, 214, 72, 18), duck7(304, 206, .5), nuko(222, 178, .4, "awake"))
    P["s7_choice_sheep"] = svg(128, 128, sky_stars(128, 128, 5) + meadow(128, 128, 104) +
                               sheep(68, 114, .72), bg=night)
    P["s7_choice_duck"] = svg(128, 128, water(128, 128, 88) + duck7(66, 90, 1.0), bg=night)
    # the sheep and her lamb lie in the grass, low in the picture, under the
    # star's glow, with the teddy bear in the lamb's arms
    grass7 = meadow(W, H, 176)
    P["s7_sheep_f0"] = frame(W, H, night, sky_stars(W, H, 14), MOON7, grass7, tree(40, 196, .55),
                             sheep(190, 222, 1.0, lying=True), nuko(316, 186, .44, "awake"))
    P["s7_sheep_f1"] = frame(W, H, night, sky_stars(W, H, 12), MOON7, grass7, sheep(288, 220, .9, lying=True),
                             sheep(150, 222, .72, baby=True, flip=True), nuko(66, 184, .42, "awake"))
    P["s7_sheep_choice_star"] = svg(128, 128, glow(64, 64, 54) + face_star(64, 66, 44), bg=night)
    P["s7_sheep_choice_teddy"] = svg(128, 128, teddy(64, 70, 1.05), bg=night)
    lamb_asleep = sheep(150, 226, .72, baby=True, lying=True, flip=True, eyes="shut")
    P["s7_star_f0"] = frame(W, H, night, sky_stars(W, H, 12), MOON7, grass7, glow(170, 110, 46, op=.22),
                            sheep(288, 220, .9, lying=True, eyes="shut"), lamb_asleep,
                            face_star(170, 110, 24), nuko(66, 184, .42, "awake"))
    P["s7_teddy_f0"] = frame(W, H, night, sky_stars(W, H, 12), MOON7, grass7,
                             sheep(288, 220, .9, lying=True, eyes="shut"), lamb_asleep, teddy(174, 233, .4),
                             nuko(66, 184, .42, "awake"))
    P["s7_duck_f0"] = frame(W, H, night, sky_stars(W, H, 14), MOON7, meadow(W, H, 180), pond7(232, 216, 150, 34),
                            duck7(236, 208, 1.0), nuko(64, 172, .42, "awake"))
    P["s7_duck_f1"] = frame(W, H, night, sky_stars(W, H, 14), MOON7, meadow(W, H, 180), pond7(222, 216, 160, 34),
                            duck7(290, 206, .8), duck7(130, 214, .42, baby=True), splash(140, 206),
                            duck7(190, 222, .42, baby=True), splash(196, 214), duck7(236, 224, .42, baby=True),
                            nuko(46, 172, .36, "awake"))
    P["s7_duck_choice_frog"] = svg(128, 128, water(128, 128, 76) + lily(64, 104, 1.5) + frog(64, 92, 1.3),
                                   bg=night)
    P["s7_duck_choice_fish"] = svg(128, 128, water(128, 128, 34) + fish(56, 76, 1.6), bg=night)
    P["s7_frog_f0"] = frame(W, H, night, sky_stars(W, H, 14), MOON7, meadow(W, H, 180), pond7(222, 216, 160, 34),
                            lily(110, 214, 1.1), frog(110, 204, 1.0), note(80, 160), note(140, 140),
                            duck7(300, 204, .8, eyes="shut"), duck7(226, 220, .36, baby=True, eyes="shut"),
                            duck7(254, 226, .36, baby=True, eyes="shut"), duck7(200, 228, .36, baby=True, eyes="shut"),
                            nuko(40, 176, .32, "awake"))
    P["s7_fish_f0"] = frame(W, H, night, sky_stars(W, H, 14), MOON7, meadow(W, H, 180), pond7(222, 216, 160, 34),
                            fish(118, 222, .9), bubbles(100, 206, .9), bubbles(126, 196, .6),
                            duck7(300, 204, .8, eyes="shut"), duck7(226, 220, .36, baby=True, eyes="shut"),
                            duck7(254, 226, .36, baby=True, eyes="shut"), duck7(200, 228, .36, baby=True, eyes="shut"),
                            nuko(40, 176, .32, "awake"))
    P["s7_end_f0"] = frame(W, H, night, sky_stars(W, H, 18), MOON7, meadow(W, H, 196),
                           '<path d="M150,256 Q170,226 270,204" stroke="#3f6b4a" stroke-width="16" fill="none" '
                           'stroke-linecap="round"/>', tree(48, 214, .5), house(300, 206, .9),
                           nuko(176, 196, .38, "awake"))
    room7 = ("#2e3470", "#4a4f8f")
    P["s7_end_f1"] = frame(W, H, room7, room(W, H), moon(318, 58, 13), bed(170, 226, 1.0),
                           nuko(124, 150, .5, "awake"), blanket(84, 160, 176))
    P["s7_end_f2"] = frame(W, H, room7, room(W, H), moon(318, 58, 13, smile=True), bed(170, 226, 1.0),
                           nuko(150, 156, .5, "lie", z=False), blanket(150, 168, 110))
    # story buttons
    # (cards: all with the same rounded corners)
    P["story_btn_2"] = svg(256, 256, sky_stars(256, 256, 10) + moon(180, 70, 30) + water(256, 256, 170) +
                           boat(110, 180, .8) + nuko(110, 154, .34, "sleep"), bg=night, rounded=True)
    P["story_btn_3"] = svg(256, 256, cloud(128, 200, 1.8) + rainbow(128, 150, 70, 9) + star(60, 60, 14) +
                           flower(200, 90, .8), bg=sky3, rounded=True)
    P["story_btn_4"] = svg(256, 256, sky_stars(256, 256, 10) + water(256, 256, 180) + boat(128, 186, 1.0, sail=True) +
                           nuko(104, 160, .32, "awake", hat="captain"), bg=sea, rounded=True)
    P["story_btn_6"] = svg(256, 256, sky_stars(256, 256, 10) + moon(200, 56, 26) + ground(256, 256, 196) +
                           owl_tree(70, 212, .78) + stone(164, 212, 46, 14) + owl(164, 202, 1.3) +
                           firefly(226, 140, .8), bg=night, rounded=True)
    P["story_btn_7"] = svg(256, 256, sky_stars(256, 256, 10) + moon(196, 56, 24) + meadow(256, 256, 176) +
                           sheep(98, 214, .9, lying=True) + nuko(196, 190, .5, "awake"),
                           bg=night, rounded=True)
    # language button: the language's own name under its code
    names = [("es", "Español"), ("en", "English"), ("pt", "Português"), ("zh", "中文"), ("ja", "にほんご"),
             ("ko", "한국어"), ("fr", "Français"), ("it", "Italiano"), ("de", "Deutsch"), ("ru", "Русский"),
             ("tk", "Türkçe")]
    hues = ["#e57373", "#64b5f6", "#81c784", "#ef5350", "#f06292", "#4db6ac", "#7986cb", "#aed581", "#ffb74d",
            "#9575cd", "#e35d5d"]
    # The big letters are the ISO code a reader knows, not the table's code
    # (the table calls Turkish "tk").
    shown_code = {"tk": "tr"}
    for (code, name), hue in zip(names, hues):
        size = 30 if len(name) > 7 else 36
        P[f"lang_{code}"] = svg(
            160, 160,
            f'<circle cx="80" cy="80" r="74" fill="{hue}"/><circle cx="80" cy="80" r="64" fill="#fffaf0"/>'
            f'<text x="80" y="82" text-anchor="middle" font-family="DejaVu Sans, WenQuanYi Micro Hei" font-weight="bold" '
            f'font-size="52" fill="{hue}">{shown_code.get(code, code).upper()}</text>'
            f'<text x="80" y="118" text-anchor="middle" font-family="DejaVu Sans, WenQuanYi Micro Hei" '
            f'font-size="{size * 0.6:.0f}" fill="#4b3b73">{name}</text>')
    # voice toggle
    spk = ('<path d="M40,62 H62 L92,36 V124 L62,98 H40 Z" fill="#fffaf0"/>')
    P["voice_on"] = svg(160, 160, '<circle cx="80" cy="80" r="74" fill="#7d8ee0"/>' + spk +
                        '<path d="M106,58 q16,22 0,44 M118,44 q28,36 0,72" stroke="#fffaf0" stroke-width="8" '
                        'fill="none" stroke-linecap="round"/>')
    P["voice_off"] = svg(160, 160, '<circle cx="80" cy="80" r="74" fill="#9e9ab8"/>' + spk +
                         '<path d="M104,62 l28,36 M132,62 l-28,36" stroke="#fffaf0" stroke-width="8" stroke-linecap="round"/>')
    # frame overlay buttons
    P["play"] = svg(128, 128, '<circle cx="64" cy="64" r="56" fill="#ffffff" opacity=".85"/>'
                    '<path d="M50,36 L94,64 L50,92 Z" fill="#7d8ee0"/>')
    P["replay"] = svg(128, 128, '<circle cx="64" cy="64" r="56" fill="#ffffff" opacity=".85"/>'
                      '<path d="M64,30 A34,34 0 1 1 30,64" stroke="#7d8ee0" stroke-width="10" fill="none" stroke-linecap="round"/>'
                      '<path d="M64,14 L82,30 L64,46 Z" fill="#7d8ee0"/>')
    # the mark the pirate choice moves onto the chosen item
    P["mark_circle"] = svg(160, 160, '<circle cx="80" cy="80" r="66" stroke="#f4c542" stroke-width="10" fill="none" '
                                     'stroke-dasharray="22 10" stroke-linecap="round"/>' + star(80, 12, 10) + star(148, 80, 8))
    # wake-up question buttons, grown-ups button, dream panel cloud
    P["btn_wake_yes"] = svg(160, 160, '<circle cx="80" cy="80" r="74" fill="#ffd96b"/>' +
                            "".join(f'<path d="M80,80 L{80 + 66 * math.cos(a):.0f},{80 + 66 * math.sin(a):.0f}" '
                                    f'stroke="#f4a259" stroke-width="6"/>' for a in [i * math.pi / 4 for i in range(8)]) +
                            '<circle cx="80" cy="80" r="40" fill="#ffe27a"/>' +
                            '<path d="M64,84 q16,16 32,0" stroke="#b07a2a" stroke-width="5" fill="none" stroke-linecap="round"/>')
    P["btn_wake_no"] = svg(160, 160, f'<circle cx="80" cy="80" r="74" fill="{NIGHT2}"/>' + moon(80, 80, 40, smile=True) +
                           star(36, 40, 10) + star(124, 120, 8))
    P["btn_grownups"] = svg(128, 128, '<circle cx="64" cy="64" r="58" fill="#b8c2e8"/>'
                            '<rect x="38" y="58" width="52" height="40" rx="6" fill="#4b3b73"/>'
                            '<path d="M48,58 v-12 a16,16 0 0 1 32,0 v12" stroke="#4b3b73" stroke-width="8" fill="none"/>'
                            '<circle cx="64" cy="76" r="6" fill="#ffe27a"/>')
    # A wide cloud bank filling its picture, top included: its body is solid
    # from end to end under the row of five story buttons, so that even the
    # outer buttons' titles stand on the cloud.
    CLOUD = "#f3eeff"
    bumps = "".join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in (
        (44, 112, 38), (104, 86, 46), (192, 64, 56), (300, 62, 58), (404, 78, 50), (466, 110, 40)))
    bumps += '<ellipse cx="276" cy="70" rx="130" ry="64"/>'   # behind the panel's title
    bumps += "".join(f'<circle cx="{56 + 50 * i}" cy="{208 + 4 * (i % 2)}" r="28"/>' for i in range(9))
    P["dream_cloud"] = svg(512, 256, f'<g fill="{CLOUD}"><rect x="6" y="76" width="500" height="142" rx="50"/>'
                                     f'{bumps}</g>' + sky_stars(512, 120, 8))
    # progress: a moon that fills up in ten steps
    for i in range(10):
        f = (i + 1) / 10.0
        P[f"progress_{i}"] = svg(
            128, 128,
            f'<defs><clipPath id="c"><rect x="0" y="{114 - 100 * f:.1f}" width="128" height="128"/></clipPath></defs>'
            f'<circle cx="64" cy="64" r="50" fill="{NIGHT2}" stroke="{MOON}" stroke-width="4"/>'
            f'<circle cx="64" cy="64" r="48" fill="{MOON}" clip-path="url(#c)"/>'
            f'<circle cx="46" cy="76" r="6" fill="#f1e2a6" clip-path="url(#c)"/>')
    return P


def main():
    os.makedirs(ART, exist_ok=True)
    pics = pictures()
    changed = 0
    for name, text in sorted(pics.items()):
        path = os.path.join(ART, name + ".svg")
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            changed += 1
    print(f"draw-art: {len(pics)} pictures, {changed} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
