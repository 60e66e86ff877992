#!/usr/bin/env bash
# What a screen-reader user hears, keyboard only: the real screen reader
# (Orca, speaking through speech-dispatcher and espeak-ng into a null sink of
# its own) on a private X server with a window manager, and the calculator on
# the same accessibility bus, speaking into another null sink that is
# recorded. Orca's debug log says what it spoke (its SPEECH OUTPUT lines):
#  - the display at start, the focused key's name after Tab, the keys typed;
#  - the context menu's items after Shift+F10 and the arrow keys, in English
#    and in Arabic;
#  - the error box's text after 9 / 0 Enter.
# With a screen reader running the calculator reads its results itself:
# after 1 2 + 3 Enter its sink receives the equals clip, then one and five.
#   orca_e2e.sh NIMBREL CLIP_SCAN
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../sound/pulse_lib.sh"

# Second stage, run by dbus-run-session on its own session bus, which ends
# with this stage: the accessibility bus, speech, Orca, the calculator, the
# keys, and what Orca says of each.
if [[ ${1:-} == --on-session-bus ]]; then
  nimbrel=$2 work=$3
  pids=()
  stop_stage() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  }
  trap stop_stage EXIT
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
  pids+=($!)
  bus_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
  }
  wait_for 30 bus_up || fail "the accessibility bus did not start: $(cat "$work/bus.log")"
  # The screen reader switched on, as a desktop's accessibility settings do
  # it: Orca does not say so itself.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null ||
    fail "the accessibility bus did not take ScreenReaderEnabled"
  # Speech goes to a sink of its own, apart from the calculator's voice. Left
  # to Orca, speech-dispatcher would start on its own, out of reach here.
  PULSE_SINK=speech speech-dispatcher --run-daemon --timeout 0 --pid-file "$work/speechd.pid" \
    >"$work/speechd.log" 2>&1 || fail "speech-dispatcher did not start: $(cat "$work/speechd.log")"
  wait_for 30 test -s "$work/speechd.pid" || fail "speech-dispatcher wrote no pid file"
  pids+=("$(cat "$work/speechd.pid")")
  wait_for 30 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
    fail "speech-dispatcher did not start: $(cat "$work/speechd.log")"

  # Orca writes its debug log through a buffer: opened line-buffered here,
  # the log holds what was spoken as soon as it was.
  log=$work/orca.log
  ORCA_LOG=$log /usr/bin/python3 -c '
import builtins, os, runpy, sys
log, plain_open = os.environ["ORCA_LOG"], builtins.open
def line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return plain_open(file, mode, 1)
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_buffered
sys.argv = ["orca", "--debug-file=" + log]
runpy.run_path("/usr/bin/orca", run_name="__main__")
' >"$work/orca.out" 2>&1 &
  pids+=($!)
  wait_for 30 grep -q "SPEECH OUTPUT: 'Screen reader on" "$log" ||
    fail "Orca did not start: $(tail -5 "$work/orca.out")"

  # What Orca has spoken since the step began, one utterance a line.
  mark=0
  spoken() { tail -n "+$((mark + 1))" "$log" | sed -n "s/.*SPEECH OUTPUT: '\([^']*\)'.*/\1/p"; }
  heard() { spoken | grep -qF -- "$1"; }
  step() {  # step name keys...: presses the keys as a user would
    step_name=$1
    shift
    mark=$(wc -l <"$log")
    xdotool key --delay 150 "$@"
  }
  hear() {  # text...: Orca speaks each in this step, or the test fails
    local text
    for text; do
      wait_for 10 heard "$text" ||
        fail "after $step_name Orca did not say \"$text\"; it said: $(spoken | tr '\n' '|')"
    done
    echo "ok: $step_name: Orca says $(spoken | sed 's/ *$//' | tr '\n' '|')"
  }
  start_app() {  # locale: the calculator in that language, its window active
    mark=$(wc -l <"$log")
    step_name="start in $1"
    # Outside a desktop nothing switches Qt's accessibility on (a desktop's
    # settings would); ScreenReaderEnabled, which Orca sets, is what the
    # calculator itself asks before it reads results.
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=$1 LC_ALL= LANGUAGE= "$nimbrel" 2>"$work/app.log" &
    app_pid=$!
    pids+=("$app_pid")
    wait_for 30 xdotool search --onlyvisible --pid "$app_pid" || fail "no window appeared: $(cat "$work/app.log")"
    xdotool windowactivate --sync "$(xdotool search --onlyvisible --pid "$app_pid" | head -1)"
  }

  start_app C.UTF-8
  hear "Display label"
  step Tab Tab
  hear "one push button"
  step "1 2 + 3" 1 2 plus 3
  hear 1 2 plus 3
  date +%s%N >"$work/equals_at"
  step Enter Return
  hear return
  sleep 3  # the calculator reads the result in its own voice
  step Shift+F10 shift+F10
  hear About
  step "Down Down" Down Down
  hear Exit "Read results aloud checked"
  step Escape Escape
  step "9 / 0 Enter" 9 slash 0 Return
  hear "Floating point division by zero." "OK push button"
  step "Enter on OK" Return
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true

  start_app ar_EG.UTF-8
  step Shift+F10 shift+F10
  hear "حول"
  step "Down Down" Down Down
  hear "خروج" "قراءة النتائج بصوت مسموع"
  step Escape Escape
  kill "$app_pid"
  exit 0
fi

(($# == 2)) || { echo "usage: orca_e2e.sh NIMBREL CLIP_SCAN" >&2; exit 2; }
nimbrel=$1 scan_tool=$2
need_tools "${server_tools[@]}" pactl parec Xvfb xdotool openbox orca speech-dispatcher dbus-run-session
[[ -x /usr/libexec/at-spi-bus-launcher ]] || { echo "SKIP: at-spi2-core is needed (tools/setup.sh test)"; exit 77; }
pulse_setup
start_x
HOME=$pulse_dir/home openbox --sm-disable >"$pulse_dir/openbox.log" 2>&1 &
pulse_pids+=($!)
wait_for 30 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start: $(cat "$pulse_dir/openbox.log")"
start_server
pactl load-module module-null-sink sink_name=speech >/dev/null || fail "no sink for speech"
rec=$pulse_dir/orca.raw
start_recording "$rec"
dbus-run-session -- "$0" --on-session-bus "$nimbrel" "$pulse_dir" 2>"$pulse_dir/session.log" ||
  fail "$(grep -h "FAIL" "$pulse_dir/session.log" || tail -5 "$pulse_dir/session.log")"
stop_recording

# The calculator's own voice, at its sink: the equals clip and the result.
at15=$(find_clip "$rec" 15 300 0)
at1=$(find_word "$rec" 1 "$at15")
at5=$(find_word "$rec" 5 "$at1")
echo "ok: with Orca running, 1 2 + 3 Enter sounds equals at $at15 ms, then one at $at1 ms and five at $at5 ms"
