#!/usr/bin/env bash
# The whole app built for another processor and tested there under an
# emulator (qemu-user): docs/android.md says why and what it shows.
#   tools/cross-test.sh aarch64            sysroot, build, every test, walk, traces
#   tools/cross-test.sh aarch64 --sysroot  only make (or reuse) the sysroot
#   NUKO_CROSS_TESTS='Window*' tools/cross-test.sh aarch64   a --gtest_filter
#
# 1. The sysroot: Debian's own packages of the libraries the code builds on
#    (tools/install-deps.sh --libraries), for that processor, downloaded by
#    apt with a state of its own under build/ (the machine's apt is left
#    alone), unpacked with dpkg -x, absolute links made relative. Kept in
#    build/<arch>-sysroot/ and made again only when the list changes.
# 2. The build: cmake/<arch>-linux-gnu.cmake in build/<arch>, at most 3 jobs.
# 3. Under the emulator: the whole test binary (with a virtual display for
#    the window tests; the tests start `nuko` through a script that starts it
#    under the emulator, and `nuko` finds a `nuko-window` beside it that does
#    the same), `nuko check` and `nuko walk` of the demo, and `nuko play`
#    traces compared byte for byte with those of the native build.
set -euo pipefail

arch="${1:-}"
case "$arch" in
  aarch64) debArch=arm64 qemu=qemu-aarch64-static ;;
  *) echo "usage: tools/cross-test.sh aarch64 [--sysroot]" >&2; exit 2 ;;
esac
onlySysroot=0
[ "${2:-}" = "--sysroot" ] && onlySysroot=1

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
start=$SECONDS
say() { printf 'cross-test: %s (%ds)\n' "$*" $((SECONDS - start)) >&2; }

tools/install-deps.sh cross

# --- 1. the sysroot ---------------------------------------------------------
cache="$root/build/$arch-sysroot"
sysroot="$cache/root"
# The target's C and C++ libraries (of the cross compiler's version, 12 on
# Debian 12), and the project's own.
mapfile -t wanted < <(echo libc6-dev libstdc++-12-dev | tr ' ' '\n'; tools/install-deps.sh --libraries)
stamp="$(printf '%s\n' "$debArch" "${wanted[@]}" | sha256sum | cut -c1-16)"

makeSysroot() {
  say "making the $debArch sysroot from Debian's packages"
  rm -rf "$cache"
  mkdir -p "$cache"/apt/{state/lists/partial,cache/archives/partial,etc/sources.list.d,etc/preferences.d}
  : >"$cache/apt/state/status"  # nothing installed: apt downloads every dependency
  # The machine's sources, read, never changed.
  cp /etc/apt/sources.list.d/*.sources "$cache/apt/etc/sources.list.d/" 2>/dev/null || true
  [ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$cache/apt/etc/sources.list"
  touch "$cache/apt/etc/sources.list"
  local apt=(apt-get -q -o "APT::Architecture=$debArch" -o "APT::Architectures::=$debArch"
    -o "Dir::State=$cache/apt/state" -o "Dir::State::status=$cache/apt/state/status"
    -o "Dir::Cache=$cache/apt/cache" -o "Dir::Etc::SourceList=$cache/apt/etc/sources.list"
    -o "Dir::Etc::SourceParts=$cache/apt/etc/sources.list.d"
    -o "Dir::Etc::PreferencesParts=$cache/apt/etc/preferences.d"
    -o "Dir::Etc::Preferences=$cache/apt/etc/preferences"
    -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")  # nothing shared to lock
  "${apt[@]}" update >"$cache/apt.log" 2>&1 || { cat "$cache/apt.log" >&2; exit 1; }
  "${apt[@]}" install -y --download-only --no-install-recommends "${wanted[@]}" \
    >>"$cache/apt.log" 2>&1 || { tail -40 "$cache/apt.log" >&2; exit 1; }
  mkdir -p "$sysroot"
  local n=0
  for deb in "$cache"/apt/cache/archives/*.deb; do
    dpkg -x "$deb" "$sysroot"
    n=$((n + 1))
  done
  # Links to absolute paths would leave the sysroot for the machine's own
  # files (libc.so.6 -> /lib/...): made relative to where they stand.
  while IFS= read -r -d '' link; do
    target="$(readlink "$link")"
    case "$target" in
      /*) ln -sfn "$(realpath -sm --relative-to="$(dirname "$link")" "$sysroot$target")" "$link" ;;
    esac
  done < <(find "$sysroot" -type l -print0)
  rm -rf "$cache/apt/cache/archives"  # unpacked: the .deb files are not needed again
  echo "$stamp" >"$cache/stamp"
  say "sysroot: $n packages in $sysroot"
}
if [ "$(cat "$cache/stamp" 2>/dev/null)" != "$stamp" ]; then
  makeSysroot
else
  say "sysroot up to date ($sysroot)"
fi
[ "$onlySysroot" = 1 ] && exit 0

# --- 2. the build -------------------------------------------------------------
build="$root/build/$arch"
emulated="$build/emulated"
python3 tools/build-content.py >/dev/null
say "building for $arch in $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$arch-linux-gnu.cmake" \
  -DNUKO_TEST_NUKO="$emulated/nuko-under-qemu" >/dev/null
cmake --build "$build" -j 3
# The native nuko, whose traces the other one's must equal.
[ -f build/default/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default -j 3 --target nuko

# `nuko` started under the emulator; the nuko-window it hands windows to
# (beside itself, as the emulator reports its path) is a script doing the
# same, since the kernel here cannot start an arm64 program by itself.
mkdir -p "$emulated"
ln -f "$build/nuko" "$emulated/nuko" 2>/dev/null || cp -f "$build/nuko" "$emulated/nuko"
run=("$qemu" -L "$sysroot")
printf '#!/bin/sh\nexec %s %s "$@"\n' "${run[*]}" "$emulated/nuko" >"$emulated/nuko-under-qemu"
printf '#!/bin/sh\nexec %s %s "$@"\n' "${run[*]}" "$build/nuko-window" >"$emulated/nuko-window"
# The test binary too, told that it is this script: a death test starts its
# child by running its own argv[0] again.
printf '#!/bin/sh\nexec %s -0 "$0" %s "$@"\n' "${run[*]}" "$build/nuko_tests" >"$emulated/nuko_tests"
chmod +x "$emulated/nuko-under-qemu" "$emulated/nuko-window" "$emulated/nuko_tests"
nuko="$emulated/nuko-under-qemu"

# --- 3. under the emulator ----------------------------------------------------
work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r display <&3
export DISPLAY=":$display"

failed=0
say "the test binary under $qemu (display $DISPLAY)"
# Real-time waits of the window tests given longer: emulated frames are slow.
if ! NUKO_TEST_WAIT_SCALE=4 "$emulated/nuko_tests" --gtest_filter="${NUKO_CROSS_TESTS:-*}" >"$work/tests.txt" 2>&1; then
  grep -E -B1 -A6 ': Failure$' "$work/tests.txt" | head -80 >&2
  grep -E '^\[  FAILED  \]' "$work/tests.txt" >&2
  failed=1
fi
tail -3 "$work/tests.txt" >&2

say "nuko check and nuko walk of the demo"
if ! "$nuko" check content >"$work/check.txt" 2>&1; then cat "$work/check.txt" >&2; failed=1; fi
grep "error(s)" "$work/check.txt" >&2 || true
if ! "$nuko" walk content --out "$work/walk" --threads 3 >"$work/walk.txt" 2>&1; then
  tail -20 "$work/walk.txt" >&2
  failed=1
fi
tail -1 "$work/walk.txt" >&2

say "nuko play traces, native and $arch"
plays=("" "--language Japanese --seed 5" "--story 3 --voice off --language Turkish --seed 2")
for i in "${!plays[@]}"; do
  for side in native "$arch"; do
    exe="$root/build/default/nuko"
    [ "$side" = "$arch" ] && exe="$nuko"
    mkdir -p "$work/play$i-$side"
    # shellcheck disable=SC2086 # the options split as words
    "$exe" play --content content --data-dir "$work/play$i-$side" --quiet \
      --trace "$work/play$i-$side.jsonl" ${plays[$i]} >/dev/null 2>&1 || true
  done
  if [ -s "$work/play$i-native.jsonl" ] && cmp -s "$work/play$i-native.jsonl" "$work/play$i-$arch.jsonl"; then
    echo "  nuko play ${plays[$i]:-(the demo)}: $(wc -l <"$work/play$i-native.jsonl") trace lines, identical" >&2
  else
    echo "  nuko play ${plays[$i]:-(the demo)}: the traces differ" >&2
    diff <(head -c 100000 "$work/play$i-native.jsonl") <(head -c 100000 "$work/play$i-$arch.jsonl") | head -10 >&2
    failed=1
  fi
done

if [ "$failed" = 0 ]; then
  say "all passed on $arch"
else
  say "FAILED on $arch"
fi
exit "$failed"
