#!/usr/bin/env bash
# What a screen-reader user hears, keyboard only: the real screen reader
# (Orca, speaking through speech-dispatcher and espeak-ng into a null sink of
# its own) on a private X server with a window manager, and the calculator on
# the same accessibility bus, speaking into another null sink that is
# recorded. Orca's debug log says what it spoke (its SPEECH OUTPUT lines) and
# what its braille line showed (BRAILLE LINE), in English and in Arabic:
#  - the display at start, the focused key's name after Tab, the keys typed;
#  - the calculator's news, with the focus on a key and then on the display:
#    P says what it holds ("12 plus 3"), Enter the result, R the display,
#    each once, spoken and brailled, the same text again as often as asked;
#  - a result too long for the display told as it shows it (1E9);
#  - the context menu's items after Shift+F10 and the arrow keys, reading
#    off at start and on with --read-results, the normal pace, As a number
#    and the voice chosen checked;
#  - the error box's text after 9 / 0 Enter, and again for the next error.
# The calculator's own sink: in English with --voice=en and reading off,
# Enter sounds the English equals clip and no word of the result, and R
# reads it, fifteen; in Arabic with --read-results, the equals clip, then
# خمسة عشر.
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
    # Orca may sit in its main loop past SIGTERM: given 5 s, it is killed.
    for pid in "${pids[@]}"; do
      wait_for 5 gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    done
  }
  gone() { ! kill -0 "$1" 2>/dev/null; }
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
  # the log holds what was spoken as soon as it was. It will not start while
  # the user runs another Orca anywhere (it asks pgrep); one on another
  # session bus meets nothing of this session, so it is not asked.
  log=$work/orca.log
  ORCA_LOG=$log /usr/bin/python3 -c '
import builtins, os, runpy, subprocess, sys
log, plain_open, plain_popen = os.environ["ORCA_LOG"], builtins.open, subprocess.Popen
def line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return plain_open(file, mode, 1)
    return plain_open(file, mode, *args, **kwargs)
def no_other_orcas(command, *args, **kwargs):
    if isinstance(command, str) and command.startswith("pgrep ") and command.endswith(" -x orca"):
        command = "true"
    return plain_popen(command, *args, **kwargs)
builtins.open = line_buffered
subprocess.Popen = no_other_orcas
sys.argv = ["orca", "--debug-file=" + log]
runpy.run_path("/usr/bin/orca", run_name="__main__")
' >"$work/orca.out" 2>&1 &
  pids+=($!)
  wait_for 30 grep -q "SPEECH OUTPUT: 'Screen reader on" "$log" ||
    fail "Orca did not start: $(tail -5 "$work/orca.out")"

  # What Orca has spoken (its SPEECH OUTPUT lines) and brailled (its BRAILLE
  # LINE lines) since the step began, one a line.
  mark=0
  since_mark() { tail -n "+$((mark + 1))" "$log"; }
  spoken() { since_mark | sed -n "s/.*SPEECH OUTPUT: '\([^']*\)'.*/\1/p"; }
  brailled() { since_mark | sed -n "s/.*BRAILLE LINE:  '\([^']*\)'.*/\1/p"; }
  heard() { spoken | grep -qF -- "$1"; }
  step() {  # step name keys...: presses the keys as a user would
    step_name=$1
    shift
    mark=$(wc -l <"$log")
    xdotool key --delay 150 "$@"
  }
  said() { echo "ok: $step_name: Orca says $(spoken | sed 's/ *$//' | tr '\n' '|')"; }
  hear() {  # text...: Orca speaks each in this step, or the test fails
    local text
    for text; do
      wait_for 10 heard "$text" ||
        fail "after $step_name Orca did not say \"$text\"; it said: $(spoken | tr '\n' '|')"
    done
    said
  }
  unheard() {  # text: Orca has not spoken it in this step
    ! heard "$1" || fail "after $step_name Orca said \"$1\": $(spoken | tr '\n' '|')"
  }
  # news text: the calculator's news of this step, spoken once as an
  # utterance of its own and shown on the braille line, the focus staying
  # where it was (nothing else is said after it).
  news_spoken() { [[ $(spoken | sed 's/ *$//' | grep -cxF -- "$1") == 1 ]]; }
  news_shown() { brailled | sed 's/ *$//' | grep -qxF -- "$1"; }
  news() {
    wait_for 10 news_spoken "$1" ||
      fail "after $step_name Orca did not say \"$1\" once; it said: $(spoken | tr '\n' '|')"
    wait_for 5 news_shown "$1" ||
      fail "after $step_name the braille line did not show \"$1\"; it showed: $(brailled | tr '\n' '|')"
    sleep 0.5  # time for anything said after it
    local last
    last=$(spoken | sed 's/ *$//' | tail -1)
    [[ $last == "$1" ]] || fail "after $step_name Orca said \"$last\" after \"$1\": $(spoken | tr '\n' '|')"
    echo "ok: $step_name: Orca says $(spoken | sed 's/ *$//' | tr '\n' '|') and brailles |$(brailled | sed 's/ *$//' | tr '\n' '|')"
  }
  # Where the calculator's recording stands now, in ms, kept under `name`
  # for the checks of its sink.
  sink_mark() { length_ms "$work/calculator.raw" >"$work/at_$1"; }
  start_app() {  # locale argument...: the calculator in that language, its window active
    mark=$(wc -l <"$log")
    step_name="start in $1"
    # Outside a desktop nothing switches Qt's accessibility on (a desktop's
    # settings would).
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=$1 LC_ALL= LANGUAGE= "$nimbrel" "${@:2}" 2>"$work/app.log" &
    app_pid=$!
    pids+=("$app_pid")
    wait_for 30 xdotool search --onlyvisible --pid "$app_pid" || fail "no window appeared: $(cat "$work/app.log")"
    xdotool windowactivate --sync "$(xdotool search --onlyvisible --pid "$app_pid" | head -1)"
  }
  # The results, R and P, with the focus on a key and then on the display,
  # in the language of the calculator: `results plus-word tag`, the tag
  # naming the sink's marks.
  results() {
    step Tab Tab
    hear "$one_key"
    step "1 2 + 3" 1 2 plus 3
    hear 1 2 3
    step P p
    news "12 $1 3"
    sink_mark "$2_equals"
    step Enter Return
    news 15
    sleep 2.5  # the own voice, if on, reads 15 to its end
    sink_mark "$2_read"
    step R r
    news 15
    sleep 2.5
    step Shift+Tab shift+Tab
    hear "$display_name"
    step "Enter on the display" Return
    news 27
    step "R on the display" r
    news 27
    step "P on the display" p
    news "12 $1 27"
  }

  start_app C.UTF-8 --voice=en
  one_key="one push button" display_name="Display, 15"
  hear "Display label"
  results plus en
  step Shift+F10 shift+F10
  hear About
  step "Down Down" Down Down
  # Reading starts off: a menu item is said checked only when it is.
  hear Exit "Read results aloud"
  unheard checked
  step "Down Down Down" Down Down Down
  hear "Normal speed" Fast Fastest
  step "Down Down Down Down" Down Down Down Down
  hear "As a number checked" "Digit by digit" "Arabic voice" "English voice checked"
  unheard "Digit by digit checked"
  unheard "Arabic voice checked"
  step Escape Escape
  # One billion does not fit nine characters: it is told as the display
  # shows it.
  step "Escape 9 9 9 9 9 9 9 9 9 + 1 Enter" Escape 9 9 9 9 9 9 9 9 9 plus 1 Return
  news 1E9
  step "9 / 0 Enter" 9 slash 0 Return
  hear "Floating point division by zero." "OK push button"
  step "Enter on OK" Return
  sleep 1  # the box closes and the window takes the keys again
  # The box is made once and shown again: the next error is told as fully.
  step "9 / 0 Enter once more" 9 slash 0 Return
  hear "Floating point division by zero." "OK push button"
  step "Enter on OK" Return
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true

  start_app ar_EG.UTF-8 --read-results
  one_key="واحد" display_name="الشاشة، 15"
  hear "الشاشة"
  results "زائد" ar
  step Shift+F10 shift+F10
  hear "حول"
  step "Down Down" Down Down
  hear "خروج" "قراءة النتائج بصوت مسموع checked"
  step "Down Down Down" Down Down Down
  hear "سرعة عادية" "سريعة" "الأسرع"
  step "Down Down Down Down" Down Down Down Down
  hear "كعدد checked" "رقمًا رقمًا" "صوت عربي checked" "صوت إنجليزي"
  unheard "رقمًا رقمًا checked"
  unheard "صوت إنجليزي checked"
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
rec=$pulse_dir/calculator.raw
start_recording "$rec"
dbus-run-session -- "$0" --on-session-bus "$nimbrel" "$pulse_dir" 2>"$pulse_dir/session.log" ||
  fail "$(grep -h "FAIL" "$pulse_dir/session.log" || tail -5 "$pulse_dir/session.log")"
stop_recording

# The calculator's own voice, at its sink. Reading off (in English, with the
# English voice): Enter sounds the equals clip and no word of 15 before R
# reads the display, in English.
at71=$(find_clip "$rec" 71 all "$(cat "$pulse_dir/at_en_equals")")
no_clip "$rec" 15 "$(cat "$pulse_dir/at_en_equals")" "$(cat "$pulse_dir/at_en_read")"
no_said "$rec" en "$at71" "$(cat "$pulse_dir/at_en_read")" fifteen
no_word "$rec" 57 "$at71" "$(cat "$pulse_dir/at_en_read")"
at_fifteen=$(find_said "$rec" en "$(cat "$pulse_dir/at_en_read")" fifteen)
echo "ok: reading off, 1 2 + 3 Enter sounds the English equals at $at71 ms and no word of the result;" \
  "R reads fifteen at $at_fifteen ms"
# Reading on (--read-results, in Arabic): the equals clip, then خمسة عشر,
# one word, before R.
at15=$(find_clip "$rec" 15 300 "$(cat "$pulse_dir/at_ar_equals")")
at_fifteen=$(find_said "$rec" ar "$at15" "خمسة عشر")
is "$at_fifteen" '<' "$(cat "$pulse_dir/at_ar_read")" || fail "the word خمسة عشر came at $at_fifteen ms, after R"
no_word "$rec" 1 "$at15" "$(cat "$pulse_dir/at_ar_read")"
echo "ok: reading on, 1 2 + 3 Enter sounds equals at $at15 ms, then خمسة عشر at $at_fifteen ms, and no واحد"
