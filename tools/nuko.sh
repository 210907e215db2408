#!/usr/bin/env bash
# Builds Nuko and its content if needed, then runs it: `tools/nuko.sh play`
# (the demo, played by an automatic child), `run`, `check`, `walk`, `components`,
# `curves`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
python3 "$root/tools/build-content.py" >/dev/null
cmake --preset default -S "$root" >/dev/null
cmake --build "$root/build/default" --target nuko >/dev/null
case "${1:-}" in
  run|play)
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
esac
exec "$root/build/default/nuko" "$@"
