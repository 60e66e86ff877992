#!/usr/bin/env bash
# Reading results aloud through the calculator's real window, heard at the
# sink: with --read-results, 1 2 + 3 = sounds the equals clip and then the
# words one and five, in order; a digit pressed during a readout cuts it; R
# reads the display. Started without it, equals sounds alone until the menu's
# item turns reading on.
#   reading_test.sh CALCULATOR CLIP_SCAN
set -euo pipefail
source "$(dirname "$0")/pulse_lib.sh"
window_setup "$@"

now_ms() { length_ms "$1"; }

# Picks the context menu's third item, Read results aloud (below About and
# Exit; Down skips the separators), by the keyboard.
menu_read_results() {
  xdotool mousemove --sync $((win_x + 250)) $((win_y + 390)) click 3
  local popup=
  for _ in $(seq 50); do
    popup=$(xdotool search --onlyvisible --pid "$calculator_pid" | grep -v "^$window\$" | head -1) || true
    [[ -n $popup ]] && break
    sleep 0.1
  done
  [[ -n $popup ]] || fail "the context menu did not open"
  xdotool key --delay 60 Down Down Down Return
}

start_server
rec=$pulse_dir/reading.raw
start_recording "$rec"

echo "-- started with --read-results"
start_calculator "$calculator" --read-results
sleep 1
for key in 1 2 plus 3; do
  click "$key"
  sleep 0.7
done
from=$(now_ms "$rec")
click equals
sleep 3.5
at15=$(find_clip "$rec" 15 300 "$from")
at1=$(find_word "$rec" 1 "$at15")
at5=$(find_word "$rec" 5 "$at1")
echo "ok: 1 2 + 3 = sounds equals at $at15 ms, then one at $at1 ms and five at $at5 ms"

# = again reads 12 + 15, two, seven; the 7 pressed while the equals clip
# still sounds cuts the readout before its words.
from=$(now_ms "$rec")
click equals
sleep 0.5
click 7
sleep 3
at15=$(find_clip "$rec" 15 300 "$from")
at7=$(find_clip "$rec" 7 300 "$at15")
no_word "$rec" 2 "$at15" "$(now_ms "$rec")"
echo "ok: a 7 pressed during the readout of 27 cuts it: the equals clip at $at15 ms, the 7 at $at7 ms, no two after"

from=$(now_ms "$rec")
# No window manager here: the keyboard is given to the window by hand.
xdotool windowfocus --sync "$window" key r
sleep 3
at2=$(find_word "$rec" 2 "$from")
at7=$(find_word "$rec" 7 "$at2")
at7b=$(find_word "$rec" 7 "$(calc "$at7 + 300")")
echo "ok: R reads the display 277: two at $at2 ms, seven at $at7 ms, seven at $at7b ms"
stop_calculator

echo "-- started without it"
start_calculator "$calculator"
sleep 1
for key in 2 plus 2; do
  click "$key"
  sleep 0.7
done
from=$(now_ms "$rec")
click equals
sleep 3
at15=$(find_clip "$rec" 15 300 "$from")
no_word "$rec" 4 "$at15" "$(now_ms "$rec")"
echo "ok: 2 + 2 = sounds the equals clip alone"

menu_read_results
sleep 1
from=$(now_ms "$rec")
click equals
sleep 3
at15=$(find_clip "$rec" 15 300 "$from")
at6=$(find_word "$rec" 6 "$at15")
echo "ok: after the menu's Read results aloud, = (4 + 2) sounds equals at $at15 ms and six at $at6 ms"
stop_calculator
stop_recording
echo "PASS"
