#!/usr/bin/env bash
# Builds Nuko and its content if needed, then runs it: `tools/nuko.sh play`
# (the demo, played by an automatic child), `run`, `open` (the app in a window), `check`,
# `walk`, `components`, `curves`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The steps report on standard error; standard output is the app's own log.
step() { echo "nuko.sh: $*" >&2; }
step "installing the packages Nuko needs (if missing)"
"$root/tools/install-deps.sh" >&2
step "building the content (pictures, voices, sounds) where it changed"
python3 "$root/tools/build-content.py" >&2
step "configuring and compiling nuko"
cmake --preset default -S "$root" >/dev/null
cmake --build "$root/build/default" --target nuko >&2
step "ready"
case "${1:-}" in
  run|play|open)
    cmd="$1"
    shift
    has_content=0
    for a in "$@"; do [ "$a" = "--content" ] && has_content=1; done
    if [ $has_content -eq 0 ]; then
      set -- --content "$root/content" "$@"
    fi
    exec "$root/build/default/nuko" "$cmd" "$@"
    ;;
  check)
    shift
    exec "$root/build/default/nuko" check "${1:-$root/content}"
    ;;
  walk)
    shift
    if [ $# -gt 0 ] && [ -d "$1" ]; then
      exec "$root/build/default/nuko" walk "$@"
    fi
    exec "$root/build/default/nuko" walk "$root/content" "$@"
    ;;
  shots)
    shift
    if [ $# -gt 0 ] && [ -d "$1" ]; then
      exec "$root/build/default/nuko" shots "$@"
    fi
    exec "$root/build/default/nuko" shots "$root/content" "$@"
    ;;
esac
exec "$root/build/default/nuko" "$@"
