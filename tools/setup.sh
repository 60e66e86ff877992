#!/usr/bin/env bash
# Brings a Debian 12 machine to the point where Nimbrel builds, then builds it.
#   tools/setup.sh run    packages to build and run the calculator
#   tools/setup.sh test   those, plus what the tests, fuzzer and benchmarks use
# Idempotent and quiet when nothing is missing. Shared by ./run.sh and ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
preset=${NIMBREL_PRESET:-default}

run_packages=(
  cmake ninja-build clang pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libpulse-dev libfontconfig-dev
  fonts-hosny-amiri fonts-dejavu-core
)
test_packages=(
  clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  xvfb xdotool x11-utils imagemagick libxtst-dev openbox
  libxfixes-dev  # the soak sees every new owner of the clipboard
  xclip  # an owner of the X clipboard, for the paste tests
  dbus-x11  # starts a session bus for a program outside a session, as desktops have it
  at-spi2-core python3-pyatspi  # the accessibility bus, and a screen reader's view of the window
  orca speech-dispatcher speech-dispatcher-espeak-ng  # the screen reader itself, heard in the tests
  pulseaudio pulseaudio-utils
  pipewire pipewire-pulse wireplumber  # the sound server Debian's desktops run, tried beside PulseAudio
  espeak-ng sox sonic libsonic-dev  # making the spoken clips; Sonic speeds speech up at its pitch
  dpkg-dev fakeroot file lintian appstream desktop-file-utils  # building and checking the Debian package
  g++-mingw-w64-x86-64-posix googletest  # the Windows edition and its tests, cross-compiled
  libstb-dev  # the PNG reader of the Windows edition (stb_image.h)
  wine wine64 locales  # running them, under the users' locales too
  nsis  # the Windows installer
  diffoscope faketime  # two release builds compared, one under a clock set ahead
)

wanted=("${run_packages[@]}")
case "$mode" in
  run) ;;
  test) wanted+=("${test_packages[@]}") ;;
  *) echo "usage: tools/setup.sh run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The run command builds the calculator alone, and leaves the tests out of a
# tree it configures; the test command turns them on.
cache=build/CMakeCache.txt
configured_tests=$( [[ -f $cache ]] && sed -n 's/^BUILD_TESTING:BOOL=//p' "$cache" || true)
configured_werror=$( [[ -f $cache ]] && sed -n 's/^NIMBREL_WERROR:BOOL=//p' "$cache" || true)
want_werror=OFF; [[ $preset == ci ]] && want_werror=ON
if [[ $mode == test ]]; then
  want_tests=ON
else
  want_tests=${configured_tests:-OFF}
fi
if [[ $configured_tests != "$want_tests" || $configured_werror != "$want_werror" ]]; then
  cmake --preset "$preset" -DBUILD_TESTING="$want_tests" -DNIMBREL_WERROR="$want_werror" >/dev/null
fi
if [[ $mode == test ]]; then
  cmake --build --preset "$preset"
else
  cmake --build --preset "$preset" --target nimbrel
fi
