#!/usr/bin/env bash
# The cue table through the calculator's real window: every keypad key, the
# figure and the About item play their own clip first, in the order clicked,
# and each that runs out ends without a click;
# the clear key and both Exit commands play nothing; and an operator on the
# empty display plays its clip on under the error box. With --voice=en the
# same keys play the English clips, 57 to 72, and never an Arabic one.
#   cues_test.sh CALCULATOR CLIP_SCAN
set -euo pipefail
source "$(dirname "$0")/pulse_lib.sh"
window_setup "$@"

visible_windows() { xdotool search --onlyvisible --pid "$calculator_pid" | wc -l; }
has_windows() { test "$(visible_windows)" -ge "$1"; }

# Picks an item of the context menu by the keyboard, as it opens without an
# item chosen: 1 About, 2 Exit, 3 Read results aloud (Down skips the
# separators).
menu() {
  xdotool mousemove --sync $((win_x + 250)) $((win_y + 390)) click 3
  wait_for 10 has_windows 2 || fail "the context menu did not open"
  local keys=()
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  xdotool key --delay 60 "${keys[@]}" Return
}

# Each key in turn, with the clip it must play. The operators follow digits,
# so no conversion fails and no error box gets in the way.
keys=(1 2 3 plus 4 5 6 minus 7 8 9 times 0 divide 5 equals)
clips=(1 2 3 11 4 5 6 12 7 8 9 13 10 14 5 15)
# The 8-bit clips once more, each given time to run out (clip 8 outlasts the
# pace above).
ending_keys=(7 8 9 times)
ending_clips=(7 8 9 13)
# Then the figure and About.
play_cues() {
  local key
  for key in "${keys[@]}"; do
    click "$key"
    sleep 0.7
  done
  for key in "${ending_keys[@]}"; do
    click "$key"
    sleep 1.2
  done
  click figure
  sleep 0.7
  menu 1  # About
  sleep 1
}

# check_cues RECORDING FIRST_MS CLIP...: each clip found in turn, matched by
# its first FIRST_MS ("all": whole), one per click and in step with the
# clicks, nothing before the first, and no click after one that ran out
# before the next began; sets previous (where the last begins) and
# clean_ends (the clips that ran out).
check_cues() {
  local rec=$1 first=$2 from=0 previous_clip= clip at level end after own
  shift 2
  previous= clean_ends=
  for clip; do
    at=$(find_clip "$rec" "$clip" "$first" "$from")
    if [[ -n $previous ]]; then
      # One clip per click, 0.7 s apart: none left out, none put in between.
      is "$at - $previous" '>' 400 && is "$at - $previous" '<' 1600 ||
        fail "clip $clip at $at ms, $previous ms before it: out of step with the clicks"
      # A clip that ran out before the next began ends as quietly as it does
      # itself: no click. Resampling on the way may lift a peak a little.
      read -r end after own <<<"$(scan "$rec" ending "stored:$previous_clip" "$previous")"
      if is "$end + 50" '<' "$at"; then
        is "$after" '<=' "$own * 1.25 + 0.01" ||
          fail "a click after clip $previous_clip: a peak of $after in the 50 ms after its end at $end ms," \
            "where the clip itself ends at $own"
        clean_ends+=" $previous_clip"
      fi
    else
      level=$(scan "$rec" level 0 "$(calc "$at - 10")")
      is "$level" '<' 0.002 || fail "something sounded before the first click (level $level)"
    fi
    previous=$at previous_clip=$clip from=$(calc "$at + 300")
  done
}

start_server
start_recording "$pulse_dir/cues.raw"
start_calculator "$calculator"
sleep 1
play_cues
clips+=("${ending_clips[@]}" 16)
click clear
sleep 1
menu 2  # Exit
wait_for 30 bash -c "! kill -0 $calculator_pid" || fail "the menu's Exit did not close the window"
sleep 1

# A fresh window: an operator on the empty display fails, and its clip plays
# on while the error box is open.
start_calculator "$calculator"
click plus
wait_for 10 has_windows 2 || fail "no error box after the plus key on an empty display"
sleep 1.5
stop_calculator
stop_recording

rec=$pulse_dir/cues.raw
check_cues "$rec" 350 "${clips[@]}" 16
echo "   every key's clip in the order clicked; About at $previous ms"
for clip in "${ending_clips[@]}"; do
  [[ " $clean_ends " == *" $clip "* ]] || fail "clip $clip never ran out before the next click"
done
echo "   clips$clean_ends ran out before the next click, none with a click after it"

on=$(scan "$rec" follows stored:16 "$previous")
is "$on" '>' "$previous + 1700" || fail "clip 16 stopped at $on ms, before the menu's Exit"
at11=$(find_clip "$rec" 11 all "$(calc "$on + 100")")
# The server may still play the last of clip 16's buffer after a short
# underrun while the menu closes, so the silence is measured from 400 ms on;
# a clip from the clear key would have cut clip 16 (checked above), and one
# from Exit would last longer than that.
level=$(scan "$rec" level "$(calc "$on + 400")" "$(calc "$at11 - 10")")
is "$level" '<' 0.002 || fail "the clear key or the menu's Exit made a sound (level $level)"
end11=$(scan "$rec" follows stored:11 "$at11")
echo "   clip 11 under the error box from $at11 ms to $end11 ms"
# Clip 11 lasts 1.002 s.
is "$end11 - $at11" '>' 900 || fail "clip 11 stopped at $end11 ms while the error box was open"

echo "-- the English voice"
start_recording "$pulse_dir/cues-en.raw"
start_calculator "$calculator" --voice=en
sleep 1
play_cues
stop_calculator
stop_recording
rec=$pulse_dir/cues-en.raw
# The English clip of each key is the Arabic one's mirror from 57. They are
# matched by their first 600 ms, all of nearly every word: one may begin
# with the vowel that the one before ends with (three, equals).
english=()
for clip in "${clips[@]}" 16; do english+=($((clip + 56))); done
check_cues "$rec" 600 "${english[@]}"
echo "   every key's English clip in the order clicked; About at $previous ms;" \
  "clips$clean_ends ran out before the next click, none with a click after it"
end=$(length_ms "$rec")
for clip in $(seq 16); do no_clip "$rec" "$clip" 0 "$end"; done
echo "   no Arabic clip"
echo "PASS"
