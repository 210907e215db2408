#!/usr/bin/env bash
# The one list of what Nuko needs from Debian. Installs only what is missing,
# with sudo when not root, so it is cheap to run before every build.
#   tools/install-deps.sh          what the build and the tests need
#   tools/install-deps.sh fuzz     that, and clang with libFuzzer (tools/fuzz.sh)
#   tools/install-deps.sh cross    that, and the arm64 cross compiler and emulator
#                                  (tools/cross-test.sh)
#   tools/install-deps.sh web      that, and the page's toolchain and browser (tools/web.sh)
#   tools/install-deps.sh --libraries   prints the libraries the code builds on
set -euo pipefail

# What the code is compiled and linked against: for a cross build, these are
# what the target's sysroot is made of (tools/cross-test.sh, --libraries).
libraries=(
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libfmt-dev libutfcpp-dev libcli11-dev
  libsndfile1-dev libcairo2-dev zlib1g-dev
  # window front end: audio device, video frames, text, pictures
  libsdl2-dev libavcodec-dev libavutil-dev libswscale-dev libsdl2-ttf-dev libpng-dev
  # independent easing reference, used by tests and benchmarks only
  libtweeny-dev
)

if [ "${1:-}" = "--libraries" ]; then
  printf '%s\n' "${libraries[@]}"
  exit 0
fi
groups=("$@")

packages=(
  # build and test
  cmake ninja-build g++ pkg-config
  "${libraries[@]}"
  # window front end: text (DejaVu for Latin, Cyrillic and Turkish letters,
  # WenQuanYi Micro Hei for Chinese, Japanese kana and kanji, Korean Hangul);
  # a virtual display and a clicker for its tests
  fonts-dejavu-core fonts-wqy-microhei xvfb xauth xdotool
  # content build (tools/build-content.py): voices, sounds, pictures, video
  python3 espeak-ng sox librsvg2-bin ffmpeg fonts-dejavu-core fonts-wqy-microhei
  # word timings of the clips: libespeak-ng itself, reached from Python (ctypes)
  libespeak-ng1
)

for group in "${groups[@]}"; do
  case "$group" in
    # fuzzing (tools/fuzz.sh, the fuzz preset): clang 14 and its fuzzer runtime
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    # cross builds (tools/cross-test.sh): the arm64 compiler, an emulator to
    # run its output (the arm64 sysroot is made from Debian's packages by apt and dpkg)
    cross) packages+=(g++-aarch64-linux-gnu qemu-user-static) ;;
    # the web page (tools/web.sh): emscripten, and dpkg-dev to unpack the
    # source packages its libraries are built from; Chromium for the page test
    # (npm, beside node, brings puppeteer-core to drive it)
    web) packages+=(emscripten dpkg-dev chromium) ;;
    *) echo "install-deps.sh: unknown group \"$group\" (known: fuzz, cross, web)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "installing: ${missing[*]}" >&2
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
