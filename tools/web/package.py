#!/usr/bin/env python3
"""Assembles the page: web/ (the HTML, the service worker, the app manifest),
the executable's nuko-web.js and nuko-web.wasm, the fonts the text library
opens, and content-index.json, every content file the app may ask for with
its size (the page fetches a file the first time the app asks for it). The
content folder itself is linked in (--copy copies it, for a server that
does not follow links). The service worker's cache is named after a digest
of all of it, so a new page replaces what an old one kept; the index names
it too, for the page, which keeps the content it fetched there itself.""" 
import argparse
import hashlib
import json
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FONTS = [("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf"),
         ("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "wqy-microhei.ttc")]
# The content folder's sources (the story scripts among them) and the content
# build's cache are not content.
SKIPPED = {"source", "art", "stories", ".build"}


def content_files(content):
    files = {}
    for folder, dirs, names in os.walk(content):
        rel = os.path.relpath(folder, content)
        if rel == ".":
            dirs[:] = [d for d in dirs if d not in SKIPPED]
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(folder, name)
            key = name if rel == "." else rel.replace(os.sep, "/") + "/" + name
            files[key] = os.path.getsize(path)
    return files


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def copy_if_changed(src, dst):
    if os.path.exists(dst) and os.path.getsize(dst) == os.path.getsize(src) and \
            os.path.getmtime(dst) >= os.path.getmtime(src):
        return
    shutil.copyfile(src, dst + ".tmp")
    os.replace(dst + ".tmp", dst)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", required=True, help="the web build folder (nuko-web.js, .wasm)")
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--out", required=True)
    ap.add_argument("--copy", action="store_true", help="copy the content instead of linking it")
    a = ap.parse_args()

    if not os.path.isfile(os.path.join(a.content, "manifest.json")):
        sys.exit(f"package.py: {a.content} holds no manifest.json; build the content first "
                 "(python3 tools/build-content.py)")
    os.makedirs(os.path.join(a.out, "fonts"), exist_ok=True)
    digest = hashlib.sha256()
    for name in ("nuko-web.js", "nuko-web.wasm"):
        copy_if_changed(os.path.join(a.build, name), os.path.join(a.out, name))
        with open(os.path.join(a.out, name), "rb") as f:
            digest.update(f.read())
    for src, name in FONTS:
        if not os.path.isfile(src):
            sys.exit(f"package.py: no font {src} (tools/install-deps.sh installs it)")
        copy_if_changed(src, os.path.join(a.out, "fonts", name))
    files = content_files(a.content)
    digest.update(json.dumps(files, sort_keys=True).encode())
    for name, size in files.items():
        st = os.stat(os.path.join(a.content, name))
        digest.update(f"{name}:{size}:{st.st_mtime_ns}".encode())

    web = os.path.join(ROOT, "web")
    for name in sorted(os.listdir(web)):
        src = os.path.join(web, name)
        if not os.path.isfile(src) or name in ("pre.js", "sdl-library-funcs.json"):
            continue
        with open(src, "rb") as f:
            data = f.read()
        digest.update(data)
        pages = data
        if name == "sw.js":
            continue
        write_if_changed(os.path.join(a.out, name), pages)
    # The page and its service worker keep what was fetched under one cache
    # name, the page's version.
    version = digest.hexdigest()[:16]
    with open(os.path.join(web, "sw.js"), "rb") as f:
        sw = f.read().replace(b"@VERSION@", version.encode())
    write_if_changed(os.path.join(a.out, "sw.js"), sw)
    index = json.dumps({"version": version, "files": files}, sort_keys=True,
                       separators=(",", ":")).encode()
    write_if_changed(os.path.join(a.out, "content-index.json"), index)

    link = os.path.join(a.out, "content")
    if a.copy:
        if os.path.islink(link):
            os.remove(link)
        for name in files:
            dst = os.path.join(link, name)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            copy_if_changed(os.path.join(a.content, name), dst)
    elif not (os.path.islink(link) and os.readlink(link) == os.path.abspath(a.content)):
        if os.path.islink(link):
            os.remove(link)
        elif os.path.isdir(link):
            shutil.rmtree(link)
        os.symlink(os.path.abspath(a.content), link)


if __name__ == "__main__":
    main()
