#!/usr/bin/env bash
# Reading results aloud through the calculator's real window, heard at the
# sink, in both voices and both ways of reading numbers:
#  - with --read-results (Arabic, as a number), 1 2 + 3 = sounds the equals
#    clip and then fifteen, one word; a digit pressed during a readout cuts
#    it; R reads 277 as مئتان و سبعة و سبعون;
#  - with --numbers=digits, the same keys read one, then five; the cut; R
#    reads two, seven, seven;
#  - with --voice=en, the keys and equals sound the English clips, never the
#    Arabic ones, and the result is read "fifteen";
#  - started without --read-results, equals sounds alone until the menu's
#    item turns reading on; the menu's English voice and Digit by digit then
#    change what the next result is read with.
#   reading_test.sh CALCULATOR CLIP_SCAN
set -euo pipefail
source "$(dirname "$0")/pulse_lib.sh"
window_setup "$@"

now_ms() { length_ms "$1"; }

# Picks the context menu's item $1 by the keyboard, counted from 1 with the
# separators left out (Down skips them): 1 About, 2 Exit, 3 Read results
# aloud, 4 to 6 the paces, 7 As a number, 8 Digit by digit, 9 Arabic voice,
# 10 English voice.
menu_item() {
  xdotool mousemove --sync $((win_x + 250)) $((win_y + 390)) click 3
  local popup= keys=()
  for _ in $(seq 50); do
    popup=$(xdotool search --onlyvisible --pid "$calculator_pid" | grep -v "^$window\$" | head -1) || true
    [[ -n $popup ]] && break
    sleep 0.1
  done
  [[ -n $popup ]] || fail "the context menu did not open"
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  xdotool key --delay 60 "${keys[@]}" Return
}

# Clicks the keys 0.7 s apart, each clip heard out.
keys() {
  local key
  for key; do
    click "$key"
    sleep 0.7
  done
}

# Equals, heard out: prints where its clip, $1, begins.
equals_heard() {
  local from
  from=$(now_ms "$rec")
  click equals
  sleep 3
  find_clip "$rec" "$1" 300 "$from"
}

# Equals, and a 7 while the equals clip still sounds: sets at15 and at7,
# where the two clips begin.
equals_then_7() {
  local from
  from=$(now_ms "$rec")
  click equals
  sleep 0.5
  click 7
  sleep 3
  at15=$(find_clip "$rec" 15 300 "$from")
  at7=$(find_clip "$rec" 7 300 "$at15")
}

# R, with the keyboard given to the window by hand: no window manager here.
read_display() { xdotool windowfocus --sync "$window" key r; }

start_server
rec=$pulse_dir/reading.raw
start_recording "$rec"

echo "-- started with --read-results: the Arabic voice, as a number"
start_calculator "$calculator" --read-results
sleep 1
keys 1 2 plus 3
from=$(now_ms "$rec")
click equals
sleep 3.5
at15=$(find_clip "$rec" 15 300 "$from")
at_fifteen=$(find_said "$rec" ar "$at15" "خمسة عشر")
# One word, not the digits one and five.
no_word "$rec" 1 "$at15" "$(now_ms "$rec")"
echo "ok: 1 2 + 3 = sounds equals at $at15 ms, then خمسة عشر at $at_fifteen ms and no واحد"

# = again reads 12 + 15, سبعة و عشرون; the 7 pressed while the equals clip
# still sounds cuts the readout before its words.
equals_then_7
no_said "$rec" ar "$at15" "$(now_ms "$rec")" "و عشرون"
echo "ok: a 7 pressed during the readout of 27 cuts it: the equals clip at $at15 ms, the 7 at $at7 ms, no و عشرون after"

from=$(now_ms "$rec")
read_display
sleep 3.5
read -r -a at <<<"$(find_said "$rec" ar "$from" "مئتان" "و سبعة" "و سبعون")"
echo "ok: R reads the display 277: مئتان at ${at[0]} ms, و سبعة at ${at[1]} ms, و سبعون at ${at[2]} ms"
stop_calculator

echo "-- started with --read-results --numbers=digits"
start_calculator "$calculator" --read-results --numbers=digits
sleep 1
keys 1 2 plus 3
from=$(now_ms "$rec")
click equals
sleep 3.5
at15=$(find_clip "$rec" 15 300 "$from")
at1=$(find_word "$rec" 1 "$at15")
at5=$(find_word "$rec" 5 "$at1")
echo "ok: 1 2 + 3 = sounds equals at $at15 ms, then one at $at1 ms and five at $at5 ms"

# = again reads 12 + 15, two, seven; cut as before.
equals_then_7
no_word "$rec" 2 "$at15" "$(now_ms "$rec")"
echo "ok: a 7 pressed during the readout of 27 cuts it: the equals clip at $at15 ms, the 7 at $at7 ms, no two after"

from=$(now_ms "$rec")
read_display
sleep 3
at2=$(find_word "$rec" 2 "$from")
at7=$(find_word "$rec" 7 "$at2")
at7b=$(find_word "$rec" 7 "$(calc "$at7 + 300")")
echo "ok: R reads the display 277: two at $at2 ms, seven at $at7 ms, seven at $at7b ms"
stop_calculator

echo "-- started with --read-results --voice=en"
start_calculator "$calculator" --read-results --voice=en
sleep 1
from=$(now_ms "$rec")
keys 1 2 plus 3
click equals
sleep 3
at=$from heard=()
# The English keys, 1 2 + 3 =, then the result. Each clip is matched whole:
# one word's last vowel may be the next one's first (three, equals).
for clip in 57 58 67 59 71; do
  at=$(find_clip "$rec" "$clip" all "$at")
  heard+=("$clip at $at ms")
done
at_fifteen=$(find_said "$rec" en "$at" fifteen)
click 7
sleep 1
to=$(now_ms "$rec")
at63=$(find_clip "$rec" 63 all "$at_fifteen")
for clip in 1 2 11 3 15 7; do no_clip "$rec" "$clip" "$from" "$to"; done
echo "ok: 1 2 + 3 = sounds clips ${heard[*]}, then fifteen at $at_fifteen ms; a 7 sounds clip 63 at $at63 ms;" \
  "no Arabic clip of these keys"
stop_calculator

echo "-- started without it"
start_calculator "$calculator"
sleep 1
keys 2 plus 2
at15=$(equals_heard 15)
no_word "$rec" 4 "$at15" "$(now_ms "$rec")"
echo "ok: 2 + 2 = sounds the equals clip alone"

menu_item 3  # Read results aloud
sleep 1
at15=$(equals_heard 15)
at6=$(find_word "$rec" 6 "$at15")
echo "ok: after the menu's Read results aloud, = (4 + 2) sounds equals at $at15 ms and six at $at6 ms"

menu_item 10  # English voice
sleep 1
at71=$(equals_heard 71)
at_eight=$(find_said "$rec" en "$at71" eight)
echo "ok: after the menu's English voice, = (6 + 2) sounds equals at $at71 ms and eight at $at_eight ms"

menu_item 8  # Digit by digit
sleep 1
at71=$(equals_heard 71)
read -r -a at <<<"$(find_said "$rec" en "$at71" one zero)"
no_said "$rec" en "$at71" "$(now_ms "$rec")" ten
echo "ok: after the menu's Digit by digit, = (8 + 2) sounds equals at $at71 ms, then one at ${at[0]} ms" \
  "and zero at ${at[1]} ms, not ten"
stop_calculator
stop_recording
echo "PASS"
