#!/usr/bin/env bash
# Builds Nuko if needed and runs the headless host: `tools/nuko.sh run`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
python3 "$root/tools/build-content.py" >/dev/null
cmake --preset default -S "$root" >/dev/null
cmake --build "$root/build/default" --target nuko >/dev/null
if [ "${1:-}" = "run" ]; then
  shift
  has_content=0
  for a in "$@"; do [ "$a" = "--content" ] && has_content=1; done
  if [ $has_content -eq 0 ]; then
    set -- --content "$root/content" "$@"
  fi
  exec "$root/build/default/nuko" run "$@"
fi
exec "$root/build/default/nuko" "$@"
