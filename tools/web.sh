#!/usr/bin/env bash
# Nuko as a web page (docs/web.md).
#   tools/web.sh build     the libraries (once, cached), the app, the page in build/web/page
#   tools/web.sh serve     that, then serves the page on http://127.0.0.1:${PORT:-8080}/
#   tools/web.sh test      that, then the page test in headless Chromium (web/test/page-test.mjs)
# Builds use 3 jobs (NUKO_WEB_JOBS).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${NUKO_WEB_JOBS:-3}
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

build() {
  tools/install-deps.sh web
  [ -f content/manifest.json ] && [ -d content/voice ] || python3 tools/build-content.py >/dev/null
  NUKO_WEB_LIBS=$(NUKO_WEB_JOBS=$jobs tools/web/build-libs.sh)
  export NUKO_WEB_LIBS
  # Configured each time: the libraries' prefix may have moved (a new
  # emscripten).
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$jobs"
}

# puppeteer-core, from npm, kept outside the tree (by its version).
test_tools() {
  local version=26.3.0
  local dir=${NUKO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/nuko-web}/node-puppeteer-core-$version
  if [ ! -f "$dir/node_modules/puppeteer-core/package.json" ]; then
    mkdir -p "$dir"
    (cd "$dir" && echo '{"private":true}' >package.json &&
       npm install --silent --no-audit --no-fund "puppeteer-core@$version" >&2)
  fi
  echo "$dir/node_modules"
}

case "${1:-}" in
  build) build ;;
  serve)
    build
    port=${PORT:-8080}
    echo "Nuko: http://127.0.0.1:$port/" >&2
    exec python3 -m http.server --bind 127.0.0.1 --directory build/web/page "$port"
    ;;
  test)
    build
    modules=$(test_tools)
    NODE_PATH="$modules" node web/test/page-test.mjs --page "$root/build/web/page" "${@:2}"
    ;;
  *)
    echo "usage: tools/web.sh build|serve|test" >&2
    exit 2
    ;;
esac
