#!/usr/bin/env bash
# Start-up and click-to-display figures of the calculator under Xvfb, side by
# side with Debian's galculator, kcalc, speedcrunch and xcalc, measured by
# bench/ui/x_probe as an X client sees them:
#   first paint   exec to the first painted frame of the window
#   PSS, RSS      one second later
#   idle CPU      over the next five seconds
# in two set-ups, each with a table of its own:
#   bare      no D-Bus session bus: the calculator points D-Bus at an address
#             that refuses at once (ui/session_bus.h)
#   desktop   as on a desktop: a session bus (dbus-run-session) with the
#             accessibility bus on it (at-spi-bus-launcher and the registry)
#             and no screen reader; then the calculator once more with a screen
#             reader announced, and whether the registry lists its window
# Each program runs RUNS times (default 5) in each set-up, all interleaved
# (so a change in the machine's load touches both set-ups alike), after one
# warm-up run; the medians are compared (the fastest first paint is shown too:
# on a busy machine it says more about the program than about the machine).
# Then 200 clicks on the calculator's keys give the time from each button
# release to the repainted display (on the desktop set-up, when it runs).
#   bench/ui/startup_bench.sh [--setup bare|desktop|both] [BUILD_DIR]
#   (default: both, build; PROGRAMS="nimbrel xcalc" measures only those)
#
# With --floor, the calculator against the least each edition's platform
# takes to show the same face (both built here, from bench/ui):
#   face_floor      a bare Qt 6 frameless window painting resources/face.bmp
#                   (face_floor.cpp), beside nimbrel
#   face_popup.exe  a plain Win32 pop-up painting the same 503x418 bitmap
#                   from its resources (face_popup.cpp), beside Nimbrel.exe,
#                   both under the same Wine prefix, whose desktop is held up
#                   throughout (face_popup.exe --hold) as a desktop session's
#                   shell holds it
# on one Xvfb, on a session bus of its own with the accessibility bus on it
# and no screen reader, RUNS rounds (default 9) after one warm-up, the four
# programs alternating (every other round in reverse order); the medians of
# first paint and PSS, and each program's ratio to its floor. The memory is
# that of the process owning the painted window (x_probe): under Wine the
# Windows program's own process, the same rule for both; wineserver and the
# prefix's services (started before, kept running) are shared by all.
#   bench/ui/startup_bench.sh --floor [BUILD_DIR]
# Installs what it needs when it is missing, the four other calculators too
# (as root). The figures include the machine's noise: run it on a quiet
# machine, and mind that PSS shares libraries with any other Qt program
# running then.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/ui/xsession.sh"

read -ra programs <<<"${PROGRAMS:-nimbrel galculator kcalc speedcrunch xcalc}"
launcher=/usr/libexec/at-spi-bus-launcher

calc() { awk "BEGIN {print $1}"; }
median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "nan"; else print (NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2)}'; }
command_of() { [[ $1 == nimbrel* ]] && echo "$nimbrel" || command -v "$1"; }
bus_has() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "string:$1" \
    2>/dev/null | grep -q 'boolean true'
}

# One measurement of one program in one set-up, appended to
# $work/<set-up>-<program>; a name beyond the program's ("nimbrel-sr") keeps a
# row of its own.
measure() {
  local setup=$1 name=$2 out bus=()
  [[ $setup == bare ]] && bus=(-u DBUS_SESSION_BUS_ADDRESS)
  # A fresh home each time: no program starts from a configuration it wrote.
  mkdir -p "$work/home-$name"
  out=$(env "${bus[@]}" HOME="$work/home-$name" XDG_RUNTIME_DIR="$work" "$probe" start "$(command_of "$name")" \
    2>/dev/null) || { echo "  $setup $name: no painted window" >&2; return 0; }
  awk '{v[$1]=$2} END {print v["first_paint_ms"], v["pss_kb"], v["rss_kb"], v["idle_cpu_ms"]}' <<<"$out" \
    >>"$work/$setup-$name"
}

# The table of one set-up's rows named; fills paint[] and pss[] with their
# medians.
declare -A paint pss
table() {
  local setup=$1 name file
  shift
  paint=() pss=()
  printf '%-12s %14s %9s %10s %10s %14s\n' program "first paint ms" "(fastest)" "PSS MB" "RSS MB" "idle CPU ms/5s"
  for name in "$@"; do
    file=$work/$setup-$name
    [[ -s $file ]] || continue
    paint[$name]=$(cut -d' ' -f1 "$file" | median)
    pss[$name]=$(cut -d' ' -f2 "$file" | median)
    printf '%-12s %14.1f %9.1f %10.1f %10.1f %14.0f\n' "$name" "${paint[$name]}" \
      "$(cut -d' ' -f1 "$file" | sort -n | head -1)" "$(calc "${pss[$name]} / 1024")" \
      "$(calc "$(cut -d' ' -f3 "$file" | median) / 1024")" "$(cut -d' ' -f4 "$file" | median)"
  done
}

ratios() {
  local name fastest='' lightest=''
  for name in galculator kcalc speedcrunch; do
    [[ -n ${paint[$name]:-} ]] || continue
    [[ -z $fastest ]] || (($(calc "${paint[$name]} < ${paint[$fastest]}"))) && fastest=$name
    [[ -z $lightest ]] || (($(calc "${pss[$name]} < ${pss[$lightest]}"))) && lightest=$name
  done
  echo
  if [[ -n $fastest ]]; then
    printf 'first paint / fastest toolkit calculator (%s): %.2f   (target <= 0.5)\n' "$fastest" \
      "$(calc "${paint[nimbrel]} / ${paint[$fastest]}")"
    printf 'PSS / lightest toolkit calculator (%s):         %.2f   (target <= 0.5)\n' "$lightest" \
      "$(calc "${pss[nimbrel]} / ${pss[$lightest]}")"
  fi
  if [[ -n ${paint[xcalc]:-} ]]; then
    printf 'first paint / xcalc:                                %.2f   (target <= 1.3)\n' \
      "$(calc "${paint[nimbrel]} / ${paint[xcalc]}")"
  fi
}

# The accessibility bus on the session bus, as a desktop starts it; sets
# A11Y_PID and A11Y_ADDRESS. The registry starts on it when first asked for.
start_a11y_bus() {
  "$launcher" --launch-immediately >"$work/a11y.log" 2>&1 &
  A11Y_PID=$!
  wait_for 10 bus_has org.a11y.Bus || { echo "the accessibility bus did not start: $(cat "$work/a11y.log")" >&2; return 1; }
  A11Y_ADDRESS=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress)
  A11Y_ADDRESS=${A11Y_ADDRESS// /}
  dbus-send --bus="$A11Y_ADDRESS" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
    org.freedesktop.DBus.Peer.Ping >/dev/null
}

# A screen reader turns this on; toolkits then join the accessibility bus.
announce_screen_reader() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null
}

a11y_get() {  # bus name, object path, property of org.a11y.atspi.Accessible
  dbus-send --bus="$A11Y_ADDRESS" --print-reply=literal --dest="$1" "$2" org.freedesktop.DBus.Properties.Get \
    string:org.a11y.atspi.Accessible "string:$3" | sed 's/^ *variant *//; s/^ *int32 //'
}

# What a screen reader finds of a running calculator: its window's name and
# how many controls it holds, as the accessibility registry lists them.
screen_reader_view() {
  local pid app path found=
  HOME=$work/home-nimbrel XDG_RUNTIME_DIR=$work "$nimbrel" &
  pid=$!
  sleep 2
  for app in $(dbus-send --bus="$A11Y_ADDRESS" --print-reply --dest=org.a11y.atspi.Registry \
    /org/a11y/atspi/accessible/root org.a11y.atspi.Accessible.GetChildren | grep -o 'string "[^"]*"' | cut -d'"' -f2); do
    [[ $(a11y_get "$app" /org/a11y/atspi/accessible/root Name) == Nimbrel ]] || continue
    for path in $(dbus-send --bus="$A11Y_ADDRESS" --print-reply --dest="$app" /org/a11y/atspi/accessible/root \
      org.a11y.atspi.Accessible.GetChildren | grep -o 'object path "[^"]*"' | cut -d'"' -f2); do
      printf 'screen reader: the registry lists the window "%s" with %s controls\n' \
        "$(a11y_get "$app" "$path" Name)" "$(a11y_get "$app" "$path" ChildCount)"
      found=1
    done
  done
  [[ -n $found ]] || echo "screen reader: the registry does not list the calculator's window"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# The measurements, run by this script itself inside a session bus of its own:
#   startup_bench.sh --in-session WORK BUILD SETUP...
if [[ ${1:-} == --in-session ]]; then
  work=$2 build=$3
  setups=("${@:4}")
  runs=${RUNS:-5}
  probe=$build/bin/x_probe
  nimbrel=$build/bin/nimbrel
  desktop=0
  [[ " ${setups[*]} " == *" desktop "* ]] && desktop=1
  A11Y_PID=
  trap '[[ -n $A11Y_PID ]] && kill $A11Y_PID 2>/dev/null; wait' EXIT
  ((desktop)) && start_a11y_bus

  echo "warming up (one run each) ..."
  for setup in "${setups[@]}"; do
    for name in "${programs[@]}"; do
      measure "$setup" "$name"
      rm -f "$work/$setup-$name"
    done
  done
  echo "measuring ($runs runs each, interleaved) ..."
  for ((r = 1; r <= runs; r++)); do
    for setup in "${setups[@]}"; do
      for name in "${programs[@]}"; do measure "$setup" "$name"; done
    done
  done
  if ((desktop)); then
    announce_screen_reader
    echo "and the calculator on the desktop with a screen reader announced ($runs runs) ..."
    for ((r = 1; r <= runs; r++)); do measure desktop nimbrel-sr; done
  fi

  others=$(grep -l libQt6Gui /proc/[0-9]*/maps 2>/dev/null | wc -l) || true
  for setup in "${setups[@]}"; do
    echo
    if [[ $setup == desktop ]]; then
      echo "== desktop: session bus and accessibility bus, no screen reader (nimbrel-sr: one announced)"
    else
      echo "== bare: no session bus"
    fi
    table "$setup" "${programs[@]}" nimbrel-sr
    ratios
    ((others == 0)) || echo "note: $others other Qt 6 programs are running; they share Qt's pages and lower nimbrel's PSS"
    printf 'idle CPU of nimbrel over 5 s:                       %s ms  (target 0)\n' \
      "$(cut -d' ' -f4 "$work/$setup-nimbrel" | median)"
  done
  ((desktop)) && screen_reader_view

  echo
  echo "click to display (200 clicks):"
  bus=()
  ((desktop)) || bus=(-u DBUS_SESSION_BUS_ADDRESS)
  env "${bus[@]}" HOME="$work/home-nimbrel" XDG_RUNTIME_DIR="$work" "$probe" clicks 200 "$nimbrel" | sed 's/^/  /'
  echo "  (target: 99th percentile under 16 ms)"
  exit 0
fi

# The floors: the four programs measured in one run, inside a session bus of
# its own:
#   startup_bench.sh --floor-in-session WORK BUILD
if [[ ${1:-} == --floor-in-session ]]; then
  work=$2 build=$3
  runs=${RUNS:-9}
  probe=$build/bin/x_probe
  A11Y_PID=
  trap '[[ -n $A11Y_PID ]] && kill $A11Y_PID 2>/dev/null; wait' EXIT
  start_a11y_bus
  names=(nimbrel face_floor)
  declare -A command_line=([nimbrel]=$build/bin/nimbrel [face_floor]=$build/bin/face_floor)
  if [[ -n ${WINEPREFIX:-} ]]; then
    names+=(Nimbrel.exe face_popup.exe)
    command_line[Nimbrel.exe]="wine $build/windows/bin/Nimbrel.exe"
    command_line[face_popup.exe]="wine $build/windows/bin/face_popup.exe"
  fi
  floor_measure() {
    local name=$1 out
    mkdir -p "$work/home-$name"
    # shellcheck disable=SC2086  # the command line is split on purpose
    out=$(HOME=$work/home-$name XDG_RUNTIME_DIR=$work "$probe" start --idle 0 ${command_line[$name]} 2>/dev/null) ||
      { echo "  $name: no painted window" >&2; return 0; }
    awk '{v[$1]=$2} END {print v["first_paint_ms"], v["pss_kb"], v["rss_kb"], v["uss_kb"]}' <<<"$out" \
      >>"$work/floor-$name"
  }
  echo "warming up (one run each) ..."
  for name in "${names[@]}"; do
    floor_measure "$name"
    rm -f "$work/floor-$name"
  done
  echo "measuring ($runs rounds, alternating) ..."
  for ((r = 1; r <= runs; r++)); do
    order=("${names[@]}")
    ((r % 2)) || order=($(printf '%s\n' "${names[@]}" | tac))
    for name in "${order[@]}"; do floor_measure "$name"; done
  done
  echo
  printf '%-15s %14s %9s %10s %10s %10s\n' program "first paint ms" "(fastest)" "PSS MB" "RSS MB" "USS MB"
  declare -A paint pss uss
  for name in "${names[@]}"; do
    file=$work/floor-$name
    [[ -s $file ]] || continue
    paint[$name]=$(cut -d' ' -f1 "$file" | median)
    pss[$name]=$(cut -d' ' -f2 "$file" | median)
    uss[$name]=$(cut -d' ' -f4 "$file" | median)
    printf '%-15s %14.1f %9.1f %10.1f %10.1f %10.1f\n' "$name" "${paint[$name]}" \
      "$(cut -d' ' -f1 "$file" | sort -n | head -1)" "$(calc "${pss[$name]} / 1024")" \
      "$(calc "$(cut -d' ' -f3 "$file" | median) / 1024")" "$(calc "${uss[$name]} / 1024")"
  done
  echo
  ratio() {  # program, floor, what, target
    local -n of=$3
    [[ -n ${of[$1]:-} && -n ${of[$2]:-} ]] || return 0
    printf '%-11s %-12s / %-15s %5.2f   (target <= %s)\n' "$3" "$1" "$2" "$(calc "${of[$1]} / ${of[$2]}")" "$4"
  }
  ratio nimbrel face_floor paint 1.10
  ratio nimbrel face_floor pss 1.10
  ratio Nimbrel.exe face_popup.exe paint 1.10
  ratio Nimbrel.exe face_popup.exe pss 1.30
  ratio nimbrel face_floor uss '-, for a busy machine'
  ratio Nimbrel.exe face_popup.exe uss '-, for a busy machine'
  others=$(grep -l libQt6Gui /proc/[0-9]*/maps 2>/dev/null | wc -l) || true
  ((others == 0)) || echo "note: $others other Qt 6 programs are running; they share Qt's pages and lower PSS (not USS)"
  exit 0
fi

if [[ ${1:-} == --floor ]]; then
  build=$(cd "${2:-$root/build}" && pwd)
  echo "building nimbrel, x_probe and the floors in $build ..."
  cmake --build "$build" --target nimbrel x_probe face_floor >/dev/null
  wine_ok=0
  if [[ -f $build/windows/build.ninja ]] && command -v wine >/dev/null; then
    cmake --build "$build/windows" --target Nimbrel face_popup >/dev/null && wine_ok=1
  else
    echo "no Windows edition in $build/windows: nimbrel and its floor alone"
  fi
  work=$(mktemp -d)
  XVFB_PID= HOLD_PID= prefix=
  source "$root/tests/wine/wine_lib.sh"
  trap '[[ -n $HOLD_PID ]] && kill $HOLD_PID 2>/dev/null; [[ -n $prefix ]] && remove_prefix "$prefix"
    [[ -n $XVFB_PID ]] && kill $XVFB_PID 2>/dev/null; rm -rf "$work"' EXIT
  if ((wine_ok)); then
    echo "making a Wine prefix ..."
    prefix=$(make_prefix)
  fi
  start_xvfb "$work"
  if [[ -n $prefix ]]; then
    # The prefix's desktop is made anew on this X server by the warm-up; its
    # wineserver stays up between the runs.
    export WINEPREFIX=$prefix
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1
    wine "$build/windows/bin/face_popup.exe" --hold </dev/null >/dev/null 2>&1 &
    HOLD_PID=$!
  fi
  echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  HOME=$work/home-bus XDG_RUNTIME_DIR=$work dbus-run-session -- bash "$0" --floor-in-session "$work" "$build" \
    2> >(grep -v '^dbus-daemon\[' >&2)
  echo
  echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi

setups=(bare desktop)
if [[ ${1:-} == --setup ]]; then
  case ${2:-} in
    both) ;;
    bare | desktop) setups=("$2") ;;
    *) echo "usage: bench/ui/startup_bench.sh [--setup bare|desktop|both] [BUILD_DIR]" >&2; exit 2 ;;
  esac
  shift 2
fi
build=$(cd "${1:-$root/build}" && pwd)
[[ -x $build/bin/x_probe && -x $build/bin/nimbrel ]] || { echo "build nimbrel and x_probe in $build first" >&2; exit 1; }

missing=()
packages=(dbus-daemon dbus-bin at-spi2-core)
for name in "${programs[@]}"; do
  case $name in
    nimbrel) ;;
    xcalc) packages+=(x11-apps) ;;
    *) packages+=("$name") ;;
  esac
done
for p in "${packages[@]}"; do
  [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing ${missing[*]} for the benchmark"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
XVFB_PID=
trap '[[ -n $XVFB_PID ]] && kill $XVFB_PID 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb "$work"

runs=${RUNS:-5}
echo "$(((runs + 1) * ${#programs[@]} * ${#setups[@]} + runs)) runs of x_probe: about" \
  "$((((runs + 1) * ${#programs[@]} * ${#setups[@]} + runs) * 7 / 60 + 1)) minutes"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
# The buses and the registry keep their files in the scratch folder; the bus
# daemon's own notes on stderr are left out.
HOME=$work/home-bus XDG_RUNTIME_DIR=$work dbus-run-session -- bash "$0" --in-session "$work" "$build" "${setups[@]}" \
  2> >(grep -v '^dbus-daemon\[' >&2)
echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
