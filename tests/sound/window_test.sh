#!/usr/bin/env bash
# The calculator itself, on a private X server, clicked like a user would,
# against a private PulseAudio server: each key's clip reaches the sink, a key
# cuts the figure's long clip, which fades out, the clear key, the window's
# creation and Exit are silent, and the display is the same with sound,
# without any server and with a server that goes away mid-clip and comes back;
# a server too slow to set up a stream before the next key replaces it is left
# no stream, and a calculator held up mid-word by a busy machine leaves no gap
# in the word.
#   window_test.sh CALCULATOR CLIP_SCAN
set -euo pipefail
source "$(dirname "$0")/pulse_lib.sh"
window_setup "$@"

# The same keys in every run, so that the display must end the same. The
# first two arguments run mid-way: the third run loses its sound server in
# the figure's clip ($1) and has it back before the last keys ($2).
keys() {
  click 7; sleep 1.2
  click figure; sleep 0.6
  $1
  click plus; sleep 1.5
  click figure; sleep 0.5
  click clear; sleep 2
  $2
  click 9; sleep 0.3
  click 8; sleep 1.5
  shoot_display "$pulse_dir/display-$3.png"
}
nothing() { :; }

echo "-- with sound"
start_server
start_recording "$pulse_dir/sound.raw"
start_calculator "$calculator"
sleep 1
shoot_display "$pulse_dir/display-empty.png"
keys nothing nothing sound
compare -metric AE "$pulse_dir/display-empty.png" "$pulse_dir/display-sound.png" null: 2>/dev/null &&
  fail "the keys did not reach the display"
click exit
wait_for 30 bash -c "! kill -0 $calculator_pid" || fail "Exit did not close the window"
sleep 0.5
stop_recording

rec=$pulse_dir/sound.raw
at7=$(find_clip "$rec" 7)
level=$(scan "$rec" level 0 "$(calc "$at7 - 10")")
is "$level" '<' 0.002 || fail "something sounded before the first click (level $level)"
at16=$(find_clip "$rec" 16 500 "$at7")
at11=$(find_clip "$rec" 11 all "$at16")
cut=$(scan "$rec" follows stored:16 "$at16")
echo "   7 at $at7 ms; 16 at $at16 ms, cut at $cut ms; 11 at $at11 ms"
# Silence comes first, then the new clip: a busy machine may stretch the gap.
is "$cut" '>' "$at11 - 400" && is "$cut" '<' "$at11 + 100" || fail "the plus key did not cut clip 16"
# It fades out in the 80 ms of silence that the plus key's clip begins with:
# its very last moment changes by far less than the word does as it plays.
read -r own _ < <(scan "$rec" steps "$at16" "$(calc "$at11 - 150")")
read -r end _ landing < <(scan "$rec" landing "$(calc "$at11 - 100")" "$(calc "$at11 + 70")")
echo "   16 silent at $end ms, its last step $landing, its own largest $own"
is "$landing" '<' "$own / 10" || fail "clip 16 was cut off with a step of $landing into silence"
again16=$(find_clip "$rec" 16 400 "$(calc "$at11 + 500")")
on=$(scan "$rec" follows stored:16 "$again16")
echo "   16 again at $again16 ms, playing on through the clear key until $on ms"
is "$on" '>' "$again16 + 1500" || fail "the clear key stopped clip 16 at $on ms"
at9=$(find_clip "$rec" 9 all "$again16")
at8=$(find_clip "$rec" 8 all "$at9")
# Clip 8 lasts 0.896 s.
level=$(scan "$rec" level "$(calc "$at8 + 1000")" "$(length_ms "$rec")")
is "$level" '<' 0.002 || fail "something sounded after the last key, Exit included (level $level)"

echo "-- without any sound server"
stop_server
start_calculator "$calculator"
keys nothing nothing silent
stop_calculator
compare -metric AE "$pulse_dir/display-sound.png" "$pulse_dir/display-silent.png" null: 2>/dev/null ||
  fail "the display differs without a sound server"

echo "-- the server goes away mid-clip and comes back"
start_server
start_calculator "$calculator"
back() {
  start_server
  start_recording "$pulse_dir/back.raw"
}
keys stop_server back lost
stop_calculator
stop_recording
compare -metric AE "$pulse_dir/display-sound.png" "$pulse_dir/display-lost.png" null: 2>/dev/null ||
  fail "the display differs when the server went away"
at9=$(find_clip "$pulse_dir/back.raw" 9)
find_clip "$pulse_dir/back.raw" 8 all "$at9" >/dev/null

echo "-- a slow server: keys replace clips whose streams it has not set up yet"
start_calculator "$calculator"
click 1
sleep 1.5  # connected, and clip 1 over
kill -STOP "$server_pid"
click 1
sleep 0.1
click 2
sleep 0.5
kill -CONT "$server_pid"
sleep 3  # clip 2 is long over
streams=$(pactl list sink-inputs short | wc -l)
((streams == 0)) || fail "$streams playback streams left on the server after every clip ended:
$(pactl list sink-inputs | grep -E 'Sink Input|media.name')"
stop_calculator

echo "-- a busy machine holds the calculator up mid-clip: the clip plays on whole"
start_recording "$pulse_dir/busy.raw"
start_calculator "$calculator"
# Each clip already sounds when the calculator stops; a machine slow enough to
# start it later only makes the check easier.
hold_up() {
  click "$1"
  sleep "$2"
  kill -STOP "$calculator_pid"
  sleep 0.5
  kill -CONT "$calculator_pid"
  sleep "$3"
}
hold_up 1 0.35 1.5  # clip 1: 16-bit, 1.11 s
hold_up 7 0.25 1    # clip 7: 8-bit, 0.66 s
stop_calculator
stop_recording
rec=$pulse_dir/busy.raw
at=0
for clip in 1 7; do
  # A gap anywhere in the word pushes its tail past where the clip ends.
  at=$(find_clip "$rec" "$clip" 300 "$at")
  end=$(calc "$at + $(scan "$rec" length "stored:$clip")")
  level=$(scan "$rec" level "$(calc "$end + 20")" "$(calc "$end + 400")")
  echo "   $clip at $at ms, over at $end ms; after that level $level"
  is "$level" '<' 0.002 || fail "clip $clip broke off while the calculator was held up and sounded on past its end"
done
echo "PASS"
