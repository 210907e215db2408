#!/usr/bin/env bash
# The C libraries of the page, built for WebAssembly from Debian's own source
# packages: zlib, freetype, SDL2, SDL2_ttf and libsndfile. Each is built once
# into a prefix outside the build tree, keyed by the compiler's version, and
# rebuilt only when its source package's version changes (a stamp file beside
# it records the version it was built from).
#   tools/web/build-libs.sh            prints the prefix when every library is there
# The source packages come through a private apt sources list (deb-src lines
# of the machine's own Debian suites) and state folders, so the machine's own
# apt setup is left as it was.
set -euo pipefail

jobs=${NUKO_WEB_JOBS:-3}
# Debian keeps the JavaScript modules emscripten runs (acorn) here; a node
# from elsewhere does not look there by itself.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
cache=${NUKO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/nuko-web}
emver=$(emcc -dumpversion 2>/dev/null || emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')
prefix="$cache/prefix-emscripten-$emver"
src="$cache/sources"
apt_dir="$cache/apt"
log="$cache/build-libs.log"
mkdir -p "$prefix" "$src" "$cache/build" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
: >"$log"

# apt reads only our list and keeps its state in our folders.
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir"
          -o "Dir::Cache::archives=$apt_dir/archives" -o "Debug::NoLocking=1"
          -o "APT::Sandbox::User=root")

write_sources() {
  local list="$apt_dir/sources.list"
  : >"$list.new"
  # The machine's own suites, as deb-src lines.
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^deb \(\[[^]]*\] \)\?\(http[^ ]*debian[^ ]*\) \(.*\)$/deb-src \1\2 \3/p' "$f" >>"$list.new"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      /^URIs:/ { uri = $2 }
      /^Suites:/ { suites = ""; for (i = 2; i <= NF; i++) suites = suites " " $i }
      /^Components:/ { comps = ""; for (i = 2; i <= NF; i++) comps = comps " " $i }
      /^Signed-By:/ { key = $2 }
      /^$/ { flush() }
      END { flush() }
      function flush(  n, s, i) {
        if (uri ~ /debian/ && suites != "") {
          n = split(suites, s, " ")
          for (i = 1; i <= n; i++) printf "deb-src [signed-by=%s] %s %s%s\n", key, uri, s[i], comps
        }
        uri = ""; suites = ""; comps = ""; key = ""
      }' "$f" >>"$list.new"
  done
  mv "$list.new" "$list"
}

# The lists are read once and kept in the cache: a later build (offline too)
# reuses them. NUKO_WEB_REFRESH=1 reads them again.
if [ -z "$(ls "$apt_dir/lists" | grep -v partial || true)" ] || [ "${NUKO_WEB_REFRESH:-0}" = 1 ]; then
  write_sources
  echo "web libraries: reading the Debian source lists" >&2
  apt-get "${apt_opts[@]}" -qq update >>"$log" 2>&1
fi

# The versions of a source package the lists know, newest first.
source_versions() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -Vru
}

# Fetches and unpacks the source package once into $dir. A version a mirror
# lacks (some leave out the security suite) is no failure: the caller tries
# the next one.
fetch_source() {
  local pkg=$1 ver=$2
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$src/tmp-$pkg"
    mkdir -p "$src/tmp-$pkg"
    echo "web libraries: fetching the source of $pkg $ver" >&2
    if ! (cd "$src/tmp-$pkg" && apt-get "${apt_opts[@]}" -qq source "$pkg=$ver" >>"$log" 2>&1); then
      rm -rf "$src/tmp-$pkg"
      return 1
    fi
    local unpacked
    unpacked=$(find "$src/tmp-$pkg" -mindepth 1 -maxdepth 1 -type d | head -1)
    [ -n "$unpacked" ] || return 1
    mv "$unpacked" "$dir"
    rm -rf "$src/tmp-$pkg"
    touch "$dir/.unpacked"
  fi
}

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_INSTALL_LIBDIR=lib
        -DCMAKE_C_FLAGS="-O2" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)

build_one() {
  local pkg=$1; shift
  local ver="" v
  local -a versions
  mapfile -t versions < <(source_versions "$pkg")
  # The stamp names the version and the options it was built with.
  local how
  how=$(echo "$*" | md5sum | cut -c1-8)
  # Built before from one of the versions known: nothing to do.
  for v in "${versions[@]}"; do
    [ -f "$prefix/.built-$pkg-${v#*:}-$how" ] && return
  done
  for v in "${versions[@]}"; do
    dir="$src/$pkg-${v#*:}"
    if fetch_source "$pkg" "$v"; then ver=${v#*:}; break; fi
  done
  if [ -z "$ver" ]; then
    echo "web libraries: no version of the source package $pkg can be fetched; see $log" >&2
    exit 1
  fi
  local stamp="$prefix/.built-$pkg-$ver-$how"
  local build="$cache/build/$pkg-$ver"
  rm -rf "$build"
  echo "web libraries: building $pkg $ver" >&2
  local ok=1
  if [ "${1:-}" = --configure ]; then
    # Its own configure script (Debian's zlib leaves out what its CMake
    # build lists for Windows).
    shift
    rm -rf "$build" && cp -a "$dir" "$build"
    (cd "$build" && emconfigure ./configure --prefix="$prefix" "$@" &&
       emmake make -j "$jobs" && emmake make install) >>"$log" 2>&1 || ok=0
  else
    { emcmake cmake -S "$dir" -B "$build" "${common[@]}" "$@" &&
        cmake --build "$build" -j "$jobs" && cmake --install "$build"; } >>"$log" 2>&1 || ok=0
  fi
  if [ "$ok" = 0 ]; then
    echo "web libraries: building $pkg $ver failed; see $log" >&2
    tail -30 "$log" >&2
    exit 1
  fi
  rm -f "$prefix/.built-$pkg-"*
  touch "$stamp"
  rm -rf "$build"
}

build_one zlib --configure --static
# freetype reads compressed fonts with the zlib above, not a copy of its own
# (which would clash with it when linked).
build_one freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_one libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
build_one libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON
build_one libsndfile -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
  -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_REGTEST=OFF -DENABLE_CPACK=OFF \
  -DINSTALL_MANPAGES=OFF -DENABLE_PACKAGE_CONFIG=ON
echo "$prefix"
