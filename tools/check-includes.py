#!/usr/bin/env python3
"""Holds every source file to the include order of src/platform/README.md.

A runtime file may include its own folder and the folders listed before it;
app folders never include the host; the window front end includes only the
runtime. Prints one line per include that breaks the order; exit 1 if any.
"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
src = root / "src"
order = re.findall(r"^\d+\. `([a-z]+)/`", (src / "platform" / "README.md").read_text(), re.M)
rank = {folder: i for i, folder in enumerate(order)}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

problems = []
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    rel = path.relative_to(src)
    top = rel.parts[0] if len(rel.parts) > 1 else ""
    for target in include.findall(path.read_text(encoding="utf-8")):
        parts = target.split("/")
        if top == "platform":
            if len(rel.parts) < 3 or rel.parts[1] not in rank:
                problems.append(f"{rel}: not inside a folder listed in src/platform/README.md")
                break
            if parts[0] != "platform":
                problems.append(f"{rel}: includes \"{target}\", outside the runtime")
            elif len(parts) < 3 or parts[1] not in rank:
                problems.append(f"{rel}: includes \"{target}\", not in a listed folder")
            elif rank[parts[1]] > rank[rel.parts[1]]:
                problems.append(f"{rel}: includes \"{target}\", a folder above {rel.parts[1]}/")
        elif top == "window" and parts[0] not in ("platform", "window"):
            problems.append(f"{rel}: includes \"{target}\"; the window front end uses the runtime only")
        elif top not in ("host", "") and parts[0] == "host":
            problems.append(f"{rel}: includes \"{target}\"; app code never includes the host")

for p in problems:
    print(p)
if not order:
    print("src/platform/README.md lists no folders")
sys.exit(1 if problems or not order else 0)
