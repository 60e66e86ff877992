#!/usr/bin/env bash
# Nimbrel.exe on screens of more than 96 dots per inch, under Wine on a
# private X server, in a Wine prefix of this test's own (the scale is the
# prefix's setting, HKCU\Control Panel\Desktop\LogPixels, which the other
# Windows tests must not see):
#  - at 192 dpi (200 %): the window is 1006 x 836 at 512,280, the face's
#    place scaled; outside the labels the screen shows the picture drawn at
#    twice the size (resources/face@2x.png, as ImageMagick reads it) pixel for
#    pixel; clicks at the keys' centres scaled press them, and the display
#    shows what the program's own painting code paints at that scale; a
#    screen reader (msaa_probe.exe) finds the keys at their places scaled;
#  - at 144 dpi (150 %): the window is 754 x 627, the twice-size picture
#    scaled down to it, and clicks press the keys;
#  - at 192 dpi on a 1024 x 768 screen, which the window is taller than: it
#    starts at the screen's top, moved left just enough to stay on it (18,0),
#    the shared placement rule in the screen's pixels;
#  - and first, the window in a test's own process (form_scale_tests.exe)
#    told of changes of scale, as Windows tells it and Wine never does.
# Screenshots are kept in SHOTS for looking at.
#   wine_dpi.sh WINDOWS_BIN SHOTS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../sound/pulse_lib.sh"
source "$here/wine_lib.sh"
source "$here/nimbrel_lib.sh"

(($# == 2)) || { echo "usage: wine_dpi.sh WINDOWS_BIN SHOTS" >&2; exit 2; }
bin=$1 shots=$2
picture=$here/../../resources/face@2x.png
for file in "$bin/Nimbrel.exe" "$bin/nimbrel_probe.exe" "$bin/msaa_probe.exe" "$bin/form_scale_tests.exe" "$picture"; do
  [[ -f $file ]] || { echo "wine_dpi.sh: no $file" >&2; exit 2; }
done
need_tools wine wineserver Xvfb xdotool import compare convert

# No sound server: the calculator plays its clips to nowhere and works on.
pulse_setup
WINEPREFIX=$(make_prefix)
export WINEPREFIX
finish() {
  local status=$?
  set +e
  wineserver -k 2>/dev/null || true
  remove_prefix "$WINEPREFIX"
  (exit $status)
  pulse_cleanup
}
trap finish EXIT
export DBUS_SESSION_BUS_ADDRESS=unix:path=$pulse_dir/no-session-bus
mkdir -p "$shots"

# The prefix's scale, read by the prefix's desktop when it starts: every
# program of the prefix is ended after the change.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    fail "could not set LogPixels to $1"
  wineserver -k 2>/dev/null || true
  wineserver -w
}

stop_nimbrel() {
  kill "$nimbrel_pid" 2>/dev/null || true
  wait "$nimbrel_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wineserver -w
}

# Clicks keys at their centres (key_at, in face units) scaled by $1/96.
press_at() {
  local dpi=$1 key xy
  shift
  for key; do
    read -r -a xy <<<"${key_at[$key]}"
    xdotool mousemove --sync $((win_x + xy[0] * dpi / 96)) $((win_y + xy[1] * dpi / 96)) click 1
    sleep 0.3
  done
}

shows() { probe display "$1" >/dev/null 2>&1 || fail "the display does not show \"$1\" ($(probe display "$1" --once 2>&1))"; }

start_x 2048x1536
echo "-- WM_DPICHANGED"
wine "$bin/form_scale_tests.exe" >"$pulse_dir/form_scale.log" 2>&1 ||
  fail "the window does not follow WM_DPICHANGED: $(grep -A3 Failure "$pulse_dir/form_scale.log" | head -20)"
echo "ok: told of 192, 144, 120, 96 and 192 dpi, the window takes the suggested place at the face's size scaled," \
  "a click at the 5's centre scaled presses it, and it paints the face for the new scale"

echo "-- 192 dpi"
set_dpi 192
start_nimbrel
[[ $(probe dpi) == "dpi 192" ]] || fail "the window is not at 192 dpi: $(probe dpi)"
grep -qx 'rect 512 280 1006 836' "$pulse_dir/window" && grep -qx 'client 1006 836' "$pulse_dir/window" ||
  fail "at 192 dpi the window is not 1006 x 836 at 512,280: $(head -2 "$pulse_dir/window" | tr '\n' ' ')"
echo "ok: at 192 dpi the window is 1006 x 836 at 512,280"
# A screen reader finds the keys where they are drawn: seven, 136,277 56 x 36
# in face units, twice that here, and its hit test at its centre.
seven=$(wine "$bin/msaa_probe.exe" list | grep ' button "seven" ') || fail "MSAA lists no seven at 192 dpi"
[[ $seven == *' at 272,554 112x72 hit 10 '* ]] || fail "at 192 dpi MSAA places seven: $seven"
echo "ok: at 192 dpi MSAA places seven at 272,554, 112 x 72, and finds it there"

shows ""
import -window root -crop 1006x836+512+280 +repage "$shots/dpi192-empty.png"
# The labels are drawn by Windows' text rendering, so not in the picture; the
# picture is one face unit wider than the window.
labels=(-draw "rectangle 262,110 845,313" -draw "rectangle 0,792 361,835" -draw "rectangle 800,792 1005,835"
  -draw "rectangle 770,56 911,137")
convert "$shots/dpi192-empty.png" -fill black "${labels[@]}" "$pulse_dir/seen-masked.png"
convert "$picture" -crop 1006x836+0+0 +repage -fill black "${labels[@]}" "$pulse_dir/picture-masked.png"
differing=$(compare -metric AE "$pulse_dir/seen-masked.png" "$pulse_dir/picture-masked.png" null: 2>&1) || true
[[ $differing == 0 ]] || fail "outside the labels the face differs from face@2x.png in $differing pixels (see $shots)"
echo "ok: outside the labels the face is face@2x.png pixel for pixel"

press_at 192 7
shows 7
press_at 192 clear 1 2 plus 3 equals
shows 15
import -window root -crop 1006x836+512+280 +repage "$shots/dpi192-1+2=3.png"
echo "ok: clicks at the keys' centres scaled press them: 7, then 1 2 + 3 = shows 15"
press_at 192 clear 9 divide 2 equals
shows 4.5
# The display window, to be seen again on the smaller screen.
import -window root -crop 584x204+$((512 + 262))+$((280 + 110)) +repage "$pulse_dir/display-4.5.png"
stop_nimbrel

echo "-- 144 dpi"
set_dpi 144
start_nimbrel
grep -qx 'rect 384 210 754 627' "$pulse_dir/window" ||
  fail "at 144 dpi the window is not 754 x 627 at 384,210: $(head -1 "$pulse_dir/window")"
press_at 144 6 times 7 equals
shows 42
import -window root -crop 754x627+384+210 +repage "$shots/dpi144-6x7=.png"
echo "ok: at 144 dpi the window is 754 x 627 at 384,210 and 6 x 7 = shows 42"
stop_nimbrel
echo "-- 192 dpi on a 1024 x 768 screen"
kill "$x_pid" 2>/dev/null || true
wait "$x_pid" 2>/dev/null || true
start_x 1024x768
set_dpi 192
start_nimbrel
grep -qx 'rect 18 0 1006 836' "$pulse_dir/window" ||
  fail "on a 1024 x 768 screen at 192 dpi the window is not at 18,0: $(head -1 "$pulse_dir/window")"
press_at 192 9 divide 2 equals
# The window reaches past the screen's bottom, where the probe cannot read
# it: the display window is compared with the larger screen's instead.
sleep 1
import -window root -crop 584x204+$((18 + 262))+110 +repage "$pulse_dir/display-small.png"
import -window root "$shots/dpi192-1024x768.png"
differing=$(compare -metric AE "$pulse_dir/display-small.png" "$pulse_dir/display-4.5.png" null: 2>&1) || true
[[ $differing == 0 ]] || fail "9 / 2 = does not show 4.5 on the smaller screen ($differing pixels differ; see $shots)"
echo "ok: at 192 dpi on a 1024 x 768 screen the window starts at 18,0, at its top, and its keys work"
stop_nimbrel

echo "PASS"
