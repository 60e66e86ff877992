#!/usr/bin/env bash
# The calculator on a real X server: the window's place and size, the keys
# 1 2 + 3 = clicked where they are painted, the display read back from a
# screenshot, a result too long for the display shown as 1E9, sums that
# another program copied pasted with Ctrl+V, their decimals, groups and signs
# × ÷ − kept, and the Exit word ending the program with status 0.
#   window_e2e.sh NIMBREL RENDER_DISPLAY
set -euo pipefail
source "$(dirname "$0")/../../tools/ui/xsession.sh"
nimbrel=$1
render=$2
begin_session
# The C locale: "." is the decimal separator, and the face reads left to
# right, for the calculator and the reference alike.
export LC_ALL=C.UTF-8 LANGUAGE=

fail() { echo "FAIL: $*" >&2; exit 1; }

start_xvfb "$work" || fail "no X server"

# No sound server here: the calculator must work silently.
PULSE_SERVER=unix:$work/no-sound-server "$nimbrel" 2>"$work/app.log" &
app_pid=$!
window=$(nimbrel_window) || fail "no window appeared: $(cat "$work/app.log")"

info=$(xwininfo -id "$window")
geometry=$(awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}' <<<"$info")
[[ $geometry == "256 140 503 418" ]] || fail "window at x y w h = $geometry, want 256 140 503 418"
echo "ok: window at 256,140, 503 x 418"

display_region() { import -window root -crop 292x102+387+195 +repage "$1"; }  # 131..422, 55..156
wait_for 30 display_region "$work/before.png"

for key in 1 2 + 3 =; do click_key "$key"; done

"$render" 15 "$work/expected-window.png" || fail "cannot render the reference"
convert "$work/expected-window.png" -crop 292x102+131+55 +repage "$work/expected.png"

# Matches when no more than a few edge pixels differ beyond the fuzz of the
# two renderings' antialiasing.
matches() {
  display_region "$work/after.png" || return 1
  local differing
  differing=$(compare -metric AE -fuzz 25% "$work/after.png" "$work/expected.png" null: 2>&1) || true
  echo "$differing" >"$work/differing"
  [[ ${differing%%.*} =~ ^[0-9]+$ ]] && ((${differing%%.*} <= 40))
}
wait_for 30 matches || fail "display does not show 15 ($(cat "$work/differing") pixels differ)"
changed=$(compare -metric AE -fuzz 25% "$work/before.png" "$work/after.png" null: 2>&1) || true
((${changed%%.*} > 200)) || fail "display region did not change ($changed pixels)"
echo "ok: 1 2 + 3 = shows 15 ($(cat "$work/differing") edge pixels differ from the reference)"

# The whole window as the X server shows it: the face, the Exit word and
# both captions in their places, as the reference draws them.
xdotool mousemove 0 0
import -window root -crop 503x418+256+140 +repage "$work/window.png"
# A fine tolerance: the Exit word is only a little lighter than the pink
# under it.
differing=$(compare -metric AE -fuzz 10% "$work/window.png" "$work/expected-window.png" null: 2>&1) || true
[[ ${differing%%.*} =~ ^[0-9]+$ ]] && ((${differing%%.*} <= 50)) ||
  fail "the window differs from the reference in $differing pixels"
echo "ok: the whole window matches the reference ($differing pixels differ)"

# 999999999 + 1 = is one billion: the display shows it in the exponent form.
for key in c 9 9 9 9 9 9 9 9 9 + 1 =; do click_key "$key"; done
"$render" 1E9 "$work/expected-window.png" || fail "cannot render the reference"
convert "$work/expected-window.png" -crop 292x102+131+55 +repage "$work/expected.png"
wait_for 30 matches || fail "display does not show 1E9 ($(cat "$work/differing") pixels differ)"
echo "ok: 9 9 9 9 9 9 9 9 9 + 1 = shows 1E9 ($(cat "$work/differing") edge pixels differ from the reference)"

# A paste types what the clipboard holds as the keys it names, in one
# action: under the C locale "." is the decimal key, "," and spaces group
# digits, × ÷ − are operators. A separator lost shows 30 for the first, a
# sign lost 34 for the third. The keyboard goes to the window under the
# pointer: no window manager gives it the focus.
pastes=("1.5*2=|3" "12.50+3.75=|16.25" "3×4=|12" "1,234.5÷5=|246.9" "10 − 2.5 =|7.5")
for paste in "${pastes[@]}"; do
  copied=${paste%|*} result=${paste#*|}
  own_clipboard "$copied" || fail "the clipboard does not hold \"$copied\""
  xdotool mousemove $((256 + 480)) $((140 + 200)) key Escape ctrl+v
  "$render" "$result" "$work/expected-window.png" || fail "cannot render the reference"
  convert "$work/expected-window.png" -crop 292x102+131+55 +repage "$work/expected.png"
  wait_for 30 matches || fail "a paste of \"$copied\" does not show $result ($(cat "$work/differing") pixels differ)"
  echo "ok: a paste of \"$copied\" shows $result ($(cat "$work/differing") edge pixels differ from the reference)"
done

xdotool mousemove $((256 + 410)) $((140 + 45)) click 1
wait_app_end 30 || fail "Exit did not end the program"
((app_status == 0)) || fail "exit status $app_status"
echo "ok: Exit ends the program with status 0"
