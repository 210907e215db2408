"""The video content/video/s2_f0.mp4: frames drawn from an SVG template,
rendered by rsvg-convert and encoded by ffmpeg."""
import math
import os
import tempfile

from .common import TEMPLATES, run

VIDEO_FRAMES, VIDEO_FPS = 40, 10


def load_template():
    with open(os.path.join(TEMPLATES, "s2_f0_video.svg.in"), encoding="utf-8") as f:
        return f.read()


def video_frame(template, i):
    t = i / VIDEO_FPS
    k = i / (VIDEO_FRAMES - 1)
    moon_y = 190 - 120 * (1 - (1 - k) ** 2)
    vals = {
        "MOON_Y": f"{moon_y:.1f}", "GLINT_Y": f"{192 + 1.5 * math.sin(t * 3):.1f}",
        "BOAT_Y": f"{196 + 2 * math.sin(t * 2.2):.1f}", "BOAT_ROT": f"{2 * math.sin(t * 2.2):.2f}",
        # the pond's rings, slowly breathing
        "RIPPLE1": f"{96 + 4 * math.sin(t * 1.5):.1f}", "RIPPLE2": f"{48 + 3 * math.sin(t * 1.5 + 1):.1f}",
        "TW1": f"{0.55 + 0.45 * math.sin(t * 4):.2f}", "TW2": f"{0.55 + 0.45 * math.sin(t * 4 + 2):.2f}",
        "TW3": f"{0.55 + 0.45 * math.sin(t * 4 + 4):.2f}",
    }
    s = template
    for k_, v in vals.items():
        s = s.replace(f"@{k_}@", v)
    return s


def make_video(template, out):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for i in range(VIDEO_FRAMES):
            src = os.path.join(tmp, f"f{i:03d}.svg")
            with open(src, "w", encoding="utf-8") as f:
                f.write(video_frame(template, i))
            run(["rsvg-convert", "-f", "png", "-o", os.path.join(tmp, f"f{i:03d}.png"), src])
        mp4 = os.path.join(tmp, "out.mp4")
        run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-framerate", str(VIDEO_FPS),
             "-i", os.path.join(tmp, "f%03d.png"), "-c:v", "libx264", "-preset", "veryfast", "-crf", "28",
             "-pix_fmt", "yuv420p", "-movflags", "+faststart", mp4])
        os.replace(mp4, out)
    return {"length": VIDEO_FRAMES / VIDEO_FPS, "size": [320, 240], "fps": VIDEO_FPS}
