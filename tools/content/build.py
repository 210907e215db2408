"""The build: every item planned with its cache key, the ones not fresh made
in parallel, then the word timings, the data files, stale files and the
report."""
import argparse
import concurrent.futures
import os
import sys
import time

from . import cache, clips, pictures, sounds, spelling, timings, video, voices
from .common import CONTENT, BuildError, rel, tool_versions
from .settings import LANGS, RATE
from .texts import build_languages, load_texts


def plan(texts, versions):
    """Every item: (out, key, function, args, what)."""
    tasks = []
    for code, sid in voices.voice_jobs(texts):
        out = os.path.join(CONTENT, "voice", code, sid + ".wav")
        text, spoken = texts[sid][code], voices.spoken_line(texts[sid], code)
        key = cache.voice_key(voices.speech_text(code, spoken), voices.voice_settings(code), versions)
        tasks.append((out, key, voices.synth_voice, (code, sid, spoken, out), ("voice", code, sid, text, spoken)))
    for name, recipe in sounds.SOUNDS:
        out = os.path.join(CONTENT, "sounds", name + ".wav")
        key = cache.sound_key(recipe, RATE, versions)
        tasks.append((out, key, sounds.make_sound, (name, recipe, out), ("sound", name)))
    for name, score in sounds.MUSIC:
        out = os.path.join(CONTENT, "sounds", name + ".wav")
        key = cache.sound_key(score, RATE, versions)
        tasks.append((out, key, sounds.make_music, (name, score, out), ("music", name)))
    for name, text in pictures.sources(texts).items():
        out = os.path.join(CONTENT, "pictures", name + ".png")
        key = cache.picture_key(text, versions)
        tasks.append((out, key, pictures.render_png, (text, out), ("picture", name)))
    vt = video.load_template()
    out = os.path.join(CONTENT, "video", "s2_f0.mp4")
    key = cache.video_key(vt, video.VIDEO_FRAMES, video.VIDEO_FPS, versions)
    tasks.append((out, key, video.make_video, (vt, out), ("video", "s2_f0")))
    return tasks


def main(argv):
    ap = argparse.ArgumentParser(description="Build Nuko's generated content (voices, sounds, pictures, video).")
    ap.add_argument("--force", action="store_true", help="ignore the cache and make everything again")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="parallel tool runs")
    ap.add_argument("--verbose", action="store_true", help="name every item made")
    args = ap.parse_args(argv)
    started = time.time()

    texts = load_texts()
    versions = tool_versions()
    spelling.check_voice_lines(texts)
    manifest = cache.Manifest(args.force)
    tasks = plan(texts, versions)

    keep = {rel(t[0]) for t in tasks}
    todo = [t for t in tasks if not manifest.fresh(t[0], t[1])]
    made = 0
    error = None
    if todo:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futs = {pool.submit(fn, *fargs): (out, key) for out, key, fn, fargs, _ in todo}
            for fut in concurrent.futures.as_completed(futs):
                out, key = futs[fut]
                try:
                    info = fut.result()
                except BuildError as e:
                    if error is None:
                        error = e
                        for f in futs:
                            f.cancel()
                    continue
                manifest.record(out, key, info)
                made += 1
                if args.verbose:
                    print(f"  made {rel(out)}")
    if error is not None:
        manifest.save(set(manifest.items))   # keep what was made
        raise error

    # word timings beside the clips (after them: each needs its clip's length)
    for out, key, _fn, _args, what in tasks:
        if what[0] != "voice":
            continue
        _, code, sid, text, spoken = what
        words_out = out[:-len(".wav")] + ".words.json"
        words_key = cache.words_key(key, manifest.items[rel(out)].get("sha256"), text)
        keep.add(rel(words_out))
        if manifest.fresh(words_out, words_key):
            continue
        try:
            info = timings.make_words(code, sid, text, spoken, manifest.items[rel(out)]["length"], words_out)
        except BuildError:
            manifest.save(set(manifest.items))
            raise
        manifest.record(words_out, words_key, info)
        if args.verbose:
            print(f"  made {rel(words_out)}")

    # data assets and the table (cheap; written only when they change)
    data_changed = build_languages(texts) + voices.build_banks(texts) + sounds.build_bank()
    removed = cache.remove_stale(keep)
    manifest.save(keep)
    data_changed += (clips.build_clip_index(os.path.join(CONTENT, "voice")) +
                     clips.build_clip_index(os.path.join(CONTENT, "sounds")) +
                     pictures.build_picture_index(os.path.join(CONTENT, "pictures")))

    # report: clip lengths per language, and clips that look too short for their text
    per_lang, warnings = {}, []
    for out, key, _fn, _args, what in tasks:
        if what[0] != "voice":
            continue
        _, code, sid, text, _spoken = what
        item = manifest.items[rel(out)]
        per_lang.setdefault(code, []).append(item["length"])
        if not voices.plausible(code, text, item["length"]):
            warnings.append(f"  short for its text: {rel(out)} ({item['length']:.2f} s)")
    clip_count = sum(len(v) for v in per_lang.values())
    print(f"build-content: {len(tasks)} items, {made} made, {len(tasks) - len(todo)} from the cache, "
          f"{data_changed} data files written, {removed} stale files removed, {time.time() - started:.1f} s")
    print(f"  {clip_count} narration clips:" + "".join(
        f" {c} {min(v):.1f}-{max(v):.1f}s" for c, v in sorted(per_lang.items(), key=lambda kv: LANGS.index(kv[0]))))
    for w in warnings:
        print(w)
    return 0


def cli(argv):
    """main, with its one-line errors: the exit status."""
    try:
        return main(argv)
    except BuildError as e:
        print(f"build-content: error: {e}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print("build-content: interrupted", file=sys.stderr)
        return 130
