#!/usr/bin/env bash
# Builds Nuko and runs every test: once optimised, once under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
python3 tools/build-content.py >/dev/null
# The window's tests need a display: a virtual one of our own, for this run.
if [ -z "${DISPLAY:-}" ]; then
  # Large enough for the biggest window the tests open (1920x1080).
  exec 3< <(Xvfb -displayfd 1 -screen 0 1920x1200x24 -nolisten tcp 2>/dev/null)
  xvfb_pid=$!
  read -r display_number <&3
  export DISPLAY=":$display_number"
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
fi
for preset in default sanitize; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
# The fuzz targets are built, not run, so that they cannot rot unseen: where
# clang is installed, with what else they need, and on few cores (the
# machine is shared).
if command -v clang++ >/dev/null; then
  tools/install-deps.sh fuzz
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "${NUKO_FUZZ_BUILD_JOBS:-2}"
fi
# The page in a browser (docs/web.md): emscripten and Chromium installed if
# missing, the page built and used in headless Chromium. NUKO_WEB_TEST=0
# leaves it out.
if [ "${NUKO_WEB_TEST:-1}" != 0 ]; then
  tools/web.sh test
fi
