#!/usr/bin/env bash
# Fuzzes one reader: tools/fuzz.sh TARGET [SECONDS] [-- LIBFUZZER OPTIONS...]
# Builds the fuzz preset (clang, libFuzzer, ASan, UBSan) and runs the target
# from its seeds and regressions, keeping what it learns in
# build/fuzz/corpus/TARGET. Crashes are written to build/fuzz/crashes/TARGET/.
# See docs/fuzzing.md.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: tools/fuzz.sh TARGET [SECONDS] [-- LIBFUZZER OPTIONS...]" >&2
  # The names of the tables in fuzz/FuzzTargets.cpp and fuzz/window/, the
  # lists of them.
  echo "targets: $(sed -n 's/^ *{"\([a-z0-9-]*\)",.*/\1/p' fuzz/FuzzTargets.cpp \
    fuzz/window/WindowFuzzTargets.cpp | tr '\n' ' ')" >&2
  exit 2
}
[ $# -ge 1 ] || usage
target=$1
shift
seconds=600
if [ $# -ge 1 ] && [ "$1" != "--" ]; then
  seconds=$1
  shift
fi
[ "${1:-}" != "--" ] || shift

tools/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz-$target" -j "${NUKO_BUILD_JOBS:-4}" || usage

# Seeds: the target's own, every regression, and the content and test data
# folders the target names for itself.
seed_dirs=("fuzz/seeds/$target" "fuzz/regressions/$target")
mapfile -t -O ${#seed_dirs[@]} seed_dirs < <(NUKO_FUZZ_PRINT_SEEDS=1 "build/fuzz/fuzz-$target")
existing=()
for d in "${seed_dirs[@]}"; do
  [ -d "$d" ] && existing+=("$d")
done

corpus="build/fuzz/corpus/$target"
crashes="build/fuzz/crashes/$target"
mkdir -p "$corpus" "$crashes"
exec "build/fuzz/fuzz-$target" -max_total_time="$seconds" -artifact_prefix="$crashes/" \
  -print_final_stats=1 "$@" "$corpus" "${existing[@]}"
