#!/usr/bin/env bash
# The calculator at a scale factor of 2 on a real X server: the window is
# twice its size and wholly on the screen, its face is the picture drawn at
# twice the size (not the face's own pixels doubled), the whole window is as
# the reference draws it at that scale, and keys clicked at twice their
# places work.
#   scaled_e2e.sh NIMBREL RENDER_DISPLAY FACE@2X.PNG FACE.BMP
set -euo pipefail
source "$(dirname "$0")/../../tools/ui/xsession.sh"
nimbrel=$1
render=$2
face2x=$3
face=$4
begin_session

fail() { echo "FAIL: $*" >&2; exit 1; }

# Room for the window at twice its size.
start_xvfb "$work" 1280x1024x24 || fail "no X server"

QT_SCALE_FACTOR=2 PULSE_SERVER=unix:$work/no-sound-server "$nimbrel" 2>"$work/app.log" &
app_pid=$!
window=$(nimbrel_window) || fail "no window appeared: $(cat "$work/app.log")"

# Where the window is: the program may move it to keep it on the screen.
read -r x y w h < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                               /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
[[ "$w $h" == "1006 836" ]] || fail "window is $w x $h, want 1006 x 836 (503 x 418 at scale 2)"
((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 1024)) || fail "window at $x,$y is partly off the 1280 x 1024 screen"
echo "ok: window at $x,$y, 1006 x 836"

# The keypad (128..422 x 170..372 of the face) carries no label: there the
# window shows its picture alone, pixel for pixel.
keypad=588x404+256+340
convert "$face2x" -crop $keypad +repage "$work/drawn.png"
convert "$face" -filter point -resize 200% -crop $keypad +repage "$work/doubled.png"
differing() {  # pixels that differ beyond the fuzz: $1 and $2 under $work
  local n
  n=$(compare -metric AE -fuzz 5% "$work/$1" "$work/$2" null: 2>&1) || true
  [[ ${n%%.*} =~ ^[0-9]+$ ]] && echo "${n%%.*}" || echo 999999
}
shows_drawn_keypad() {
  import -window root -crop 588x404+$((x + 256))+$((y + 340)) +repage "$work/keypad.png" || return 1
  differing keypad.png drawn.png >"$work/differing"
  (($(cat "$work/differing") <= 20))
}
wait_for 30 shows_drawn_keypad ||
  fail "the keypad is not the face drawn at twice the size ($(cat "$work/differing") pixels differ)"
doubled=$(differing keypad.png doubled.png)
((doubled >= 10000)) || fail "the keypad is the face's pixels doubled (only $doubled pixels differ from that)"
echo "ok: the keypad is the face drawn at twice the size ($(cat "$work/differing") pixels differ;" \
  "$doubled differ from the face doubled)"

# The whole window before any click: the face, the Exit word and both
# captions in their places, as the reference draws them at scale 2.
QT_SCALE_FACTOR=2 "$render" "" "$work/expected-window.png" 2>/dev/null || fail "cannot render the reference"
# Active, as a desktop makes a new window and the reference draws it: with
# no window manager here, a click on the bare face gives it the keyboard, and
# the display its focus frame.
xdotool mousemove $((x + 10)) $((y + 10)) click 1
sleep 1
import -window root -crop "1006x836+$x+$y" +repage "$work/window.png"
whole=$(differing window.png expected-window.png)
((whole <= 200)) || fail "the window differs from the reference in $whole pixels"
echo "ok: the whole window matches the reference ($whole pixels differ)"

# Keys where they are painted, in the window's own pixels times two: after
# 1 2 + 3 = the display shows 15 as the reference draws it at scale 2.
QT_SCALE_FACTOR=2 "$render" 15 "$work/expected-15.png" 2>/dev/null || fail "cannot render the reference"
convert "$work/expected-15.png" -crop 584x204+262+110 +repage "$work/expected.png"  # 131..422 x 55..156
for key in 1 2 + 3 =; do
  case $key in
    1) at="166 196" ;; 2) at="238 196" ;; 3) at="312 196" ;; +) at="385 196" ;; =) at="312 345" ;;
  esac
  read -r kx ky <<<"$at"
  xdotool mousemove $((x + 2 * kx)) $((y + 2 * ky)) click 1
  sleep 0.3  # well apart, so two clicks on one key are not a double click
done
shows_15() {
  import -window root -crop 584x204+$((x + 262))+$((y + 110)) +repage "$work/display.png" || return 1
  differing display.png expected.png >"$work/differing"
  (($(cat "$work/differing") <= 80))
}
wait_for 30 shows_15 || fail "the display does not show 15 ($(cat "$work/differing") pixels differ)"
echo "ok: 1 2 + 3 = clicked at twice their places shows 15 ($(cat "$work/differing") pixels differ)"
