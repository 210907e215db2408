#!/usr/bin/env python3
"""Holds every source file to the include order of the layers, and (with
--targets FILE) the build's targets to the same layers.

A runtime file may include its own folder and the folders listed before it
in src/platform/README.md; app folders never include the host; the window
front end includes only the runtime; a host folder includes its own and those
listed before it in src/host/README.md, and only host/window/ includes the
window front end.

The targets file has a line per target, "name: link;link;...", as the build
writes it (build/*/nuko-targets.txt). A target may link only the layers
below it; the headless `nuko` links no window library, even through another
target.

Prints one line per include or link that breaks the order; exit 1 if any.
"""
import argparse
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
src = root / "src"


def folder_order(readme):
    return re.findall(r"^\d+\. `([a-z]+)/`", readme.read_text(), re.M)


runtime_order = folder_order(src / "platform" / "README.md")
host_order = folder_order(src / "host" / "README.md")
runtime_rank = {folder: i for i, folder in enumerate(runtime_order)}
host_rank = {folder: i for i, folder in enumerate(host_order)}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def check_includes():
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src)
        top = rel.parts[0] if len(rel.parts) > 1 else ""
        for target in include.findall(path.read_text(encoding="utf-8")):
            parts = target.split("/")
            if top == "platform":
                if len(rel.parts) < 3 or rel.parts[1] not in runtime_rank:
                    problems.append(f"{rel}: not inside a folder listed in src/platform/README.md")
                    break
                if parts[0] != "platform":
                    problems.append(f"{rel}: includes \"{target}\", outside the runtime")
                elif len(parts) < 3 or parts[1] not in runtime_rank:
                    problems.append(f"{rel}: includes \"{target}\", not in a listed folder")
                elif runtime_rank[parts[1]] > runtime_rank[rel.parts[1]]:
                    problems.append(f"{rel}: includes \"{target}\", a folder above {rel.parts[1]}/")
            elif top == "window" and parts[0] not in ("platform", "window"):
                problems.append(f"{rel}: includes \"{target}\"; the window front end uses the runtime only")
            elif top == "host":
                if len(rel.parts) < 3 or rel.parts[1] not in host_rank:
                    problems.append(f"{rel}: not inside a folder listed in src/host/README.md")
                    break
                here = rel.parts[1]
                if parts[0] == "window" and here != "window":
                    problems.append(f"{rel}: includes \"{target}\"; only host/window/ uses the window front end")
                elif parts[0] == "host":
                    if len(parts) < 3 or parts[1] not in host_rank:
                        problems.append(f"{rel}: includes \"{target}\", not in a listed folder")
                    elif host_rank[parts[1]] > host_rank[here]:
                        problems.append(f"{rel}: includes \"{target}\", a folder above host/{here}/")
            elif top not in ("host", "") and parts[0] == "host":
                problems.append(f"{rel}: includes \"{target}\"; app code never includes the host")
    if not runtime_order:
        problems.append("src/platform/README.md lists no folders")
    if not host_order:
        problems.append("src/host/README.md lists no folders")
    return problems


# What each layer's target may link of the project's own; anything else of
# the project's is a layer above it. The executables and the tests come last.
allowed_links = {
    "nuko_runtime": set(),
    "nuko_app": {"nuko_runtime"},
    "nuko_window": {"nuko_runtime"},
    "nuko_host": {"nuko_app"},
    "nuko_host_window": {"nuko_host", "nuko_window"},
    "nuko": {"nuko_host"},
    "nuko-window": {"nuko_host_window"},
    "nuko_fuzz_targets": {"nuko_app"},
    "nuko_fuzz_window_targets": {"nuko_fuzz_targets", "nuko_window"},
}
# The libraries only the window front end may bring in.
window_libraries = {"PkgConfig::SDL2", "PkgConfig::SDL2TTF", "PkgConfig::AVCODEC"}


def check_targets(path):
    problems = []
    links = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if ":" not in line:
            continue
        name, _, rest = line.partition(":")
        links[name.strip()] = [l for l in rest.strip().split(";") if l]
    if not links:
        return [f"{path}: lists no targets"]
    ours = set(links) | {"nuko_warnings"}
    for name, allowed in allowed_links.items():
        for link in links.get(name, []):
            if link in ours and link != "nuko_warnings" and link not in allowed:
                problems.append(f"target {name} links {link}, a layer above it or beside it")

    def closure(name, seen):
        for link in links.get(name, []):
            if link not in seen:
                seen.add(link)
                closure(link, seen)
        return seen

    for name in ("nuko_runtime", "nuko_app", "nuko_host", "nuko", "nuko_fuzz_targets"):
        if name in links:
            for link in sorted(closure(name, set()) & (window_libraries | {"nuko_window"})):
                problems.append(f"target {name} links {link}: only the window build may")
    return problems


parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
parser.add_argument("--targets", help="the build's nuko-targets.txt")
args = parser.parse_args()
problems = check_includes()
if args.targets:
    problems += check_targets(args.targets)
for p in problems:
    print(p)
sys.exit(1 if problems else 0)
