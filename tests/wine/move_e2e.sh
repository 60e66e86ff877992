#!/usr/bin/env bash
# Moving Nimbrel.exe's borderless window by its face under Wine, as a user
# does, on a private X server: the left button pressed on the face's picture
# where no key or label lies, then moved in steps, drags the window by what
# the pointer moved, through the system's own move (the caption's, which the
# program asks for with WM_NCLBUTTONDOWN); a press there that does not move
# moves nothing and presses nothing; a key and the Exit word work at the new
# place. First without a window manager, where Wine's own move loop follows
# the pointer as Windows' does, away, back to the start and away again; then
# with openbox, to which Wine hands the move.
#   move_e2e.sh WINDOWS_BIN PREFIX_RECORD
# WINDOWS_BIN holds Nimbrel.exe and nimbrel_probe.exe; PREFIX_RECORD names the
# Wine prefix that wine_prefix.sh made ("-" makes one for this run alone).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sound_server=pulseaudio
source "$here/../sound/pulse_lib.sh"
source "$here/wine_lib.sh"
source "$here/nimbrel_lib.sh"

(($# == 2)) || { echo "usage: move_e2e.sh WINDOWS_BIN PREFIX_RECORD" >&2; exit 2; }
bin=$1 record=$2
need_files "$bin/Nimbrel.exe" "$bin/nimbrel_probe.exe"
need_tools wine wineserver Xvfb pulseaudio xdotool xwininfo xprop openbox

start_wine_session "$record"

# Starts Nimbrel.exe and finds the X window that shows its form (form_x).
start_form() {
  start_nimbrel
  form_x=$(xdotool search --onlyvisible --name '^Nimbrel [0-9.]*$' | head -1)
  [[ -n $form_x ]] || fail "no X window shows the form"
}

# Where the form is, "X,Y", as Windows has it and as the X server shows it;
# fails, saying both, when the two differ.
place() {
  local windows screen
  windows=$(probe window | awk '/^rect / {print $2 "," $3}')
  screen=$(xwininfo -id "$form_x" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x "," y}')
  [[ $windows == "$screen" ]] || { echo "$windows to Windows but $screen on the screen"; return 1; }
  echo "$windows"
}
# Sets x and y to where the form is, or fails.
read_place() {
  local at
  at=$(place) || fail "the window is at $at"
  IFS=, read -r x y <<<"$at"
}
is_at() { [[ $(place) == "$1,$2" ]]; }

# The bare face, right of the keys, in window coordinates.
bare_x=480 bare_y=200

# Puts the pointer at X,Y on the screen. Where it already is it is not moved:
# xdotool's --sync would wait for a move that never comes.
point_at() {
  [[ $(xdotool getmouselocation --shell | head -2 | tr '\n' ' ') == "X=$1 Y=$2 " ]] ||
    xdotool mousemove --sync "$1" "$2"
}

# A press and release on the bare face: the window stays and the display
# stays empty.
click_in_place() {
  local x y said
  read_place
  point_at $((x + bare_x)) $((y + bare_y))
  xdotool click 1
  sleep 0.5
  is_at "$x" "$y" || fail "a click on the face moved the window from $x,$y to $(place)"
  said=$(probe display "" --once 2>&1 >/dev/null) || fail "a click on the face pressed something: $said"
  echo "ok: a click on the face at $bare_x,$bare_y moves nothing and presses nothing"
}

# drag DX DY: the bare face dragged by DX,DY in six steps, each held 150 ms
# as a hand moves; the window must move by just as much.
drag() {
  local x y step
  read_place
  point_at $((x + bare_x)) $((y + bare_y))
  xdotool mousedown 1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $((x + bare_x + $1 * step / 6)) $((y + bare_y + $2 * step / 6))
    sleep 0.15
  done
  xdotool mouseup 1
  wait_for 10 is_at $((x + $1)) $((y + $2)) || fail "after a drag of $1,$2 from $x,$y the window is at $(place)"
  echo "ok: a drag of the face by $1,$2 moves the window from $x,$y to $(place)"
}

# The 7 key where the window now is shows 7; the Exit word there ends it.
keys_at_new_place() {
  local x y said
  read_place
  xdotool mousemove --sync $((x + 166)) $((y + 296)) click 1
  said=$(probe display 7 2>&1 >/dev/null) || fail "the 7 key at the new place: $said"
  echo "ok: at $x,$y the 7 key shows 7"
  xdotool mousemove --sync $((x + 414)) $((y + 50)) click 1
  ends_with_zero "the Exit word at the new place"
}

echo "-- without a window manager"
start_form
read_place
x0=$x y0=$y
click_in_place
drag -120 90
drag 120 -90
is_at "$x0" "$y0" || fail "dragged away and back, the window is at $(place), not at $x0,$y0"
drag 150 100
keys_at_new_place

echo "-- with openbox"
HOME=$pulse_dir openbox --sm-disable >"$pulse_dir/openbox.log" 2>&1 &
pulse_pids+=("$!")
wait_for 30 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start: $(cat "$pulse_dir/openbox.log")"
sleep 1  # openbox names itself before it is ready to map windows
start_form
click_in_place
# Away from the start only: openbox holds a moving window at the edges of
# the others, and Wine shows the application's window, the task bar's, as
# one pixel where the form first stood.
drag -120 90
keys_at_new_place
echo "PASS"
