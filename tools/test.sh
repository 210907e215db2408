#!/usr/bin/env bash
# Builds Nuko and runs every test: once optimised, once under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
python3 tools/build-content.py >/dev/null
for preset in default sanitize; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
