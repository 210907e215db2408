#!/usr/bin/env python3
"""Builds the demo app's generated content from its authored sources: the
texts table, the voices and their word timings, the sounds, the pictures and
the video, with a cache. The work is done by the package tools/content/
(its modules are listed in tools/content/__init__.py; docs/content.md).

Usage: tools/build-content.py [--force] [--jobs N] [--verbose]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content.build import cli  # noqa: E402 (after the path it is found on)

if __name__ == "__main__":
    sys.exit(cli(sys.argv[1:]))
