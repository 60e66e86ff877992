#!/usr/bin/env bash
# Moving the borderless window by its face, as a user does, on a real X
# server with a window manager: the left button pressed on the face's picture
# where no key or label lies, then moved, drags the window by what the
# pointer moved, through the window manager's own move; a press there that
# does not move presses nothing, and the keys work at the new place.
#   move_e2e.sh NIMBREL
set -euo pipefail
source "$(dirname "$0")/../../tools/ui/xsession.sh"
nimbrel=$1
begin_session

fail() { echo "FAIL: $*" >&2; exit 1; }

start_xvfb "$work" || fail "no X server"
HOME=$work openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_for 30 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start: $(cat "$work/openbox.log")"
sleep 1  # openbox names itself before it is ready to map windows

PULSE_SERVER=unix:$work/no-sound-server "$nimbrel" 2>"$work/app.log" &
app_pid=$!
window=$(nimbrel_window) || fail "no window appeared: $(cat "$work/app.log")"
place() { xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'; }
read -r x0 y0 < <(place)

# A press and release on the bare face, right of the keys: nothing happens.
xdotool mousemove $((x0 + 480)) $((y0 + 200)) click 1
sleep 0.5
[[ $(place) == "$x0 $y0" ]] || fail "a click on the face moved the window to $(place)"

# Dragged 120 px left and 90 px down, in steps, as a hand moves.
xdotool mousemove $((x0 + 480)) $((y0 + 200)) mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((x0 + 480 - 20 * step)) $((y0 + 200 + 15 * step))
  sleep 0.1
done
xdotool mouseup 1
moved() { [[ $(place) == "$((x0 - 120)) $((y0 + 90))" ]]; }
wait_for 10 moved || fail "after a drag of -120,+90 from $x0,$y0 the window is at $(place)"
echo "ok: a drag of the face from $x0,$y0 moves the window by -120,+90 to $(place)"

# The keys where they now lie: 7 then Exit.
read -r x1 y1 < <(place)
xdotool mousemove $((x1 + 166)) $((y1 + 296)) click 1
sleep 0.5
xdotool mousemove $((x1 + 410)) $((y1 + 45)) click 1
wait_app_end 30 || fail "Exit at the new place did not end the program"
((app_status == 0)) || fail "exit status $app_status"
echo "ok: at the new place the keys and the Exit word work"
