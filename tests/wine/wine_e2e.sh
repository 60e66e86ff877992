#!/usr/bin/env bash
# The Windows edition, Nimbrel.exe, under Wine on a private X server and a
# private PulseAudio server with a null sink, clicked with xdotool where the
# keys are painted; nimbrel_probe.exe, a Windows program in the same prefix,
# finds the windows and reads the face from the screen:
#  - the window's place, size, make-up, icons and task bar entry;
#  - the clips of a key and of the figure, cut by the next key, the cut one
#    fading out rather than stopping on a sample;
#  - clicks, double clicks, presses let go elsewhere and typed keys reaching
#    the display, which starts at x = 156;
#  - sums that another program copied pasted with Ctrl+V, their decimals,
#    groups and signs × ÷ − kept;
#  - the context menu on a right click, which presses nothing, and on the
#    keyboard's Shift+F10 and Menu key, below the control in focus;
#  - a result too long for the display in the exponent form (1E9);
#  - results read aloud as a number, and with --voice=en the keys' and the
#    result's English clips, never the Arabic ones;
#  - the error box of an overflow, of a zero divisor and of an operator on
#    the empty display,
#    and the window going on after it;
#  - the menu's Exit and the Exit word ending the program with status 0;
#  - the user's locale: a comma as decimal separator, the display ending at
#    x = 401 and reading right to left under a right-to-left language;
#  - the face pixel for pixel as the Linux edition shows it, outside the
#    labels (both screenshots are kept in SHOTS for looking at).
#   wine_e2e.sh WINDOWS_BIN CLIP_SCAN PREFIX_RECORD LINUX_NIMBREL SHOTS
# WINDOWS_BIN holds Nimbrel.exe, nimbrel_probe.exe and clipboard_holder.exe;
# PREFIX_RECORD names the Wine prefix that wine_prefix.sh made ("-" makes one
# for this run alone).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../sound/pulse_lib.sh"
source "$here/wine_lib.sh"
source "$here/nimbrel_lib.sh"

(($# == 5)) || { echo "usage: wine_e2e.sh WINDOWS_BIN CLIP_SCAN PREFIX_RECORD LINUX_NIMBREL SHOTS" >&2; exit 2; }
bin=$1 scan_tool=$2 record=$3 linux_nimbrel=$4 shots=$5
resources=$here/../../resources
for file in "$bin/Nimbrel.exe" "$bin/nimbrel_probe.exe" "$bin/clipboard_holder.exe" "$scan_tool" "$linux_nimbrel"; do
  [[ -f $file ]] || { echo "wine_e2e.sh: no $file" >&2; exit 2; }
done
need_tools wine wineserver pulseaudio pactl parec Xvfb xdotool xprop import compare convert localedef

start_wine_session "$record"
# Clicks keys of the face by their names in key_at. Where the mouse is
# already on the key, it waits out the double-click time first, as a user's
# two clicks do, and does not move it (xdotool's --sync would wait for a move).
press() {
  local key xy
  for key; do
    read -r -a xy <<<"${key_at[$key]}"
    if [[ $(xdotool getmouselocation --shell | head -2 | tr '\n' ' ') == "X=$((win_x + xy[0])) Y=$((win_y + xy[1])) " ]]; then
      sleep 0.6
      xdotool click 1
    else
      click "$key"
    fi
  done
}

# The display shows $1 (the probe waits for it); $2: --rtl. When it does not,
# the probe keeps what the screen showed and what it expected.
export NIMBREL_PROBE_SAVE="Z:${pulse_dir//\//\\}\\display"
shows() {
  local said
  said=$(probe display "$@" 2>&1 >/dev/null) ||
    fail "$said (seen and expected: $pulse_dir/display-seen.bmp, display-expected.bmp)"
}

# Whether the icon that Wine gives an X window (_NET_WM_ICON, a width, a
# height, then ARGB pixels) is the icon file's image, pixel for pixel.
same_icon() {
  local shown=$pulse_dir/icon-$1
  xprop -notype -id "$1" 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr ',' '\n' | awk '
    NR == 1 { w = $1; next }
    NR == 2 { h = $1; print "# ImageMagick pixel enumeration: " w "," h ",255,srgba"; next }
    NR <= 2 + w * h {
      i = NR - 3; v = $1
      printf "%d,%d: (%d,%d,%d,%d)\n", i % w, int(i / w), int(v / 65536) % 256, int(v / 256) % 256, v % 256,
        int(v / 16777216) % 256
    }' >"$shown.txt"
  convert "txt:$shown.txt" "$shown.png" 2>/dev/null || return 1
  [[ $(compare -metric AE "$shown.png" "$2" null: 2>&1) == 0 ]]
}

# The error box is open with the text $1, captioned with the application's
# title and owned by the application's window; then OK is clicked, and the
# box must close.
error_box() {
  local box ok_x ok_y
  box=$(probe box) || fail "no error box: $box"
  [[ $(head -3 <<<"$box") == "caption Nimbrel"$'\n'"text $1"$'\n'"owner Nimbrel" ]] ||
    fail "the error box is not the one for \"$1\":"$'\n'"$box"
  read -r _ ok_x ok_y < <(grep '^ok ' <<<"$box")
  xdotool mousemove --sync "$ok_x" "$ok_y" click 1
  probe nobox || fail "OK did not close the error box"
}

# The window's client area as the X server shows it.
shoot() { import -window root -crop 503x418+256+140 +repage "$1"; }

# Where the keys' text lies on the display: "LEFT RIGHT" in window
# coordinates, from what differs between a shot of the empty face ($1) and
# one after the keys ($2), within the display.
ink_edges() {
  local box w x
  box=$(convert "$1" "$2" -compose difference -composite -crop 292x102+131+55 +repage -threshold 5% -format '%@' info:)
  w=${box%%x*} x=${box#*+}
  x=${x%%+*}
  echo "$((131 + x)) $((131 + x + w))"
}

# Where a recording has got to, in ms.
now_ms() { length_ms "$1"; }

echo "-- the window, keys and clips"
start_recording "$pulse_dir/sound.raw"
start_nimbrel
expected_window="rect 256 140 503 418
client 503 418
popup 1
caption 0
frame 0
children 0
taskbar Nimbrel"
[[ $(cat "$pulse_dir/window") == "$expected_window" ]] ||
  fail "the window is not as it should be: $(diff <(echo "$expected_window") "$pulse_dir/window")"
# Wine hands the task bar rule and the icons on to the X server: the
# application's window stands on the task bar with the MAINICON, the form
# stays off it and wears the window icon.
form_x=$(xdotool search --onlyvisible --name '^Nimbrel [0-9.]*$' | head -1)
application_x=$(xdotool search --name '^Nimbrel$' | head -1)
[[ -n $form_x && -n $application_x ]] || fail "no X windows named \"Nimbrel <version>\" and \"Nimbrel\""
xprop -id "$form_x" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the form has a task bar entry of its own"
xprop -id "$application_x" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR &&
  fail "the application's window is kept off the task bar"
same_icon "$application_x" "$resources/mainicon.ico" || fail "the task bar entry does not wear the MAINICON"
same_icon "$form_x" "$resources/window.ico[0]" || fail "the window does not wear window.ico"
echo "ok: a borderless pop-up at 256,140 with a client area of 503 x 418 and no child windows, wearing" \
  "window.ico; one task bar entry, titled Nimbrel with the MAINICON"
shows ""
shoot "$pulse_dir/empty.png"

before7=$(now_ms "$pulse_dir/sound.raw")
press 7
sleep 1.2
press figure
sleep 0.6
press plus
sleep 2
shows 0
press clear 1 2 plus 3 equals
shows 15
probe display 16 --once >/dev/null 2>&1 && fail "the probe takes the display of 15 for 16"
shoot "$pulse_dir/windows.png"
read -r left right < <(ink_edges "$pulse_dir/empty.png" "$pulse_dir/windows.png")
((left >= 156 && left <= 166)) || fail "the display's text begins at x = $left, not just right of 156"
echo "ok: 1 2 + 3 = shows 15 (and not 16), from x = $left to $right"

press clear 1 0 minus 2 5 equals
shows -15
echo "ok: 1 0 - 2 5 = shows -15"

# A right click over a key opens the menu and presses nothing: no clip, the
# display as it was.
sleep 1.5  # the equals key's clip is over
quiet_from=$(now_ms "$pulse_dir/sound.raw")
xdotool mousemove --sync $((win_x + 238)) $((win_y + 245)) click 3
probe menu >/dev/null || fail "no context menu after a right click"
xdotool key Escape
probe nomenu || fail "Escape did not close the context menu"
shows -15
sleep 0.5
quiet_to=$(now_ms "$pulse_dir/sound.raw")
echo "ok: a right click on the 5 opens the context menu and presses nothing"

# The second press of a double click starts no click of its own.
press clear
xdotool mousemove --sync $((win_x + 238)) $((win_y + 245)) click --repeat 2 --delay 100 1
sleep 0.6
shows 5
echo "ok: a double click on the 5 enters one 5"

# A press on one key released over another is no click of either.
xdotool mousemove --sync $((win_x + 312)) $((win_y + 245)) mousedown 1
xdotool mousemove --sync $((win_x + 238)) $((win_y + 245)) mouseup 1
sleep 0.6
shows 5
echo "ok: pressed on the 6 and let go over the 5, nothing is entered"
stop_recording

rec=$pulse_dir/sound.raw
at7=$(find_clip "$rec" 7)
level=$(scan "$rec" level 0 "$(calc "$at7 - 10")")
is "$level" '<' 0.002 || fail "something sounded before the first click (level $level)"
at16=$(find_clip "$rec" 16 500 "$at7")
at11=$(find_clip "$rec" 11 all "$at16")
cut=$(scan "$rec" follows stored:16 "$at16")
# Clip 16 lasts 8.6 s and clip 11 one: cut, it is not heard again once clip
# 11 is over. (Where it stops is not checked closely: under load Wine's
# stream may pause mid-clip, and the recording departs from the clip there.)
is "$cut" '>' "$at16 + 300" || fail "clip 16 stopped at $cut ms, long before the plus key"
level=$(scan "$rec" level "$(calc "$at11 + 1050")" "$(calc "$at11 + 1400")")
is "$level" '<' 0.002 || fail "clip 16 plays on after the plus key's clip (level $level)"
echo "ok: silence until clip 7, $(calc "$at7 - $before7") ms after its click; the figure's clip 16 at $at16 ms," \
  "last heard at $cut ms, cut by the plus key's clip 11 at $at11 ms"
level=$(scan "$rec" level "$quiet_from" "$quiet_to")
is "$level" '<' 0.002 || fail "something sounded while the context menu was open (level $level)"

press clear 1 0 0 0 0 0 0 0 0 times 2 equals equals equals 2 3
shows 2E2423
press plus
error_box "Floating point overflow."
shows 2E2423
press clear 9
shows 9
echo "ok: the overflow shows 2E2423, then the box \"Floating point overflow.\" captioned Nimbrel; the next keys work"
press divide 0 equals
error_box "Floating point division by zero."
shows 0
press clear 7 minus 9 equals divide 2 equals
shows -1
echo "ok: 9 / 0 = shows the box \"Floating point division by zero.\" and keeps 0; 7 - 9 = / 2 = shows -1"
# A result too long for the display keeps its magnitude.
press clear 9 9 9 9 9 9 9 9 9 plus 1 equals
shows 1E9
echo "ok: 9 9 9 9 9 9 9 9 9 + 1 = shows 1E9"

echo "-- a clip cut in mid-word fades out"
# The figure's clip, cut at a few places by the minus key, whose own clip
# begins with 150 ms of silence: there the figure's falls silent. Its last
# moments change by no more than it does as it plays, and its very last by
# far less; cut off on the sample, the step down to silence is as big as the
# word was loud there.
sleep 1.5  # the equals key's clip is over
for cut in 0.73 0.85 0.91; do
  rec=$pulse_dir/cut-$cut.raw
  start_recording "$rec"
  from=$(now_ms "$rec")
  press figure
  sleep "$cut"
  press minus
  sleep 1.8
  stop_recording
  at16=$(find_clip "$rec" 16 500 "$from")
  at12=$(find_clip "$rec" 12 500 "$at16")
  read -r own _ < <(scan "$rec" steps "$at16" "$(calc "$at12 - 150")")
  read -r end fade landing < <(scan "$rec" landing "$(calc "$at12 - 100")" "$(calc "$at12 + 130")")
  echo "   cut after $cut s: silent at $end ms, $(calc "$end - $at12") ms into the minus key's clip; largest step" \
    "$fade in its last 5 ms, $landing in its last 1 ms; the word's own $own"
  is "$end" '>' "$at12 - 100" || fail "the figure's clip fell silent before it was cut"
  is "$fade" '<=' "$own" || fail "a step of $fade as the figure's clip was cut, larger than its own largest $own"
  is "$landing" '<' "$own / 10" || fail "the figure's clip was cut off with a step of $landing into silence"
done
echo "ok: the figure's clip cut by the minus key three times fades out each time"

echo "-- reading results aloud"
start_recording "$pulse_dir/reading.raw"
xdotool mousemove --sync $((win_x + 250)) $((win_y + 390)) click 3
read -r _ menu_x menu_y menu_w menu_h < <(probe menu) || fail "no context menu after a right click"
# Reading results is the eighth item from the end, above the three paces,
# the two ways of reading numbers and the two voices: Up from nothing chosen
# goes to the last.
xdotool key Up Up Up Up Up Up Up Up Return
probe nomenu || fail "choosing the reading item did not close the menu"
from=$(now_ms "$pulse_dir/reading.raw")
press clear 1 2 plus 3 equals
shows 15
sleep 3
stop_recording
rec=$pulse_dir/reading.raw
# The equals clip, then fifteen, one word, خمسة عشر, not one and five.
at15=$(find_clip "$rec" 15 300 "$from")
at_fifteen=$(find_said "$rec" ar "$at15" "خمسة عشر")
is "$at_fifteen - $at15" '<' 2500 ||
  fail "the readout took $((${at_fifteen%.*} - ${at15%.*})) ms from equals to خمسة عشر"
no_word "$rec" 1 "$at15" "$(now_ms "$rec")"
echo "ok: with reading on, 1 2 + 3 = sounds equals at $at15 ms, then خمسة عشر at $at_fifteen ms, and no واحد"

# Exit by the keyboard: the first item, a separator skipped, the second.
xdotool mousemove --sync $((win_x + 250)) $((win_y + 390)) click 3
probe menu >/dev/null || fail "no context menu after a right click"
xdotool key Down Down Return
ends_with_zero "the context menu's Exit"

echo "-- the English voice"
start_recording "$pulse_dir/english.raw"
start_nimbrel "$bin/Nimbrel.exe" --voice=en --read-results
from=$(now_ms "$pulse_dir/english.raw")
for key in 7 plus 8; do
  press "$key"
  sleep 1.2
done
press equals
shows 15
sleep 3
stop_recording
rec=$pulse_dir/english.raw
# The English words are short: each is matched whole, so that one ending in
# the vowel that the next begins with is not taken for it.
at=$from heard=()
for clip in 63 67 64 71; do
  at=$(find_clip "$rec" "$clip" all "$at")
  heard+=("$clip at $at ms")
done
at_fifteen=$(find_said "$rec" en "$at" fifteen)
for clip in 7 11 8 15; do no_clip "$rec" "$clip" "$from" "$(now_ms "$rec")"; done
echo "ok: with --voice=en, 7 + 8 = sounds clips ${heard[*]}, then fifteen at $at_fifteen ms;" \
  "no Arabic clip of these keys"
press exit
ends_with_zero "the Exit word"

echo "-- an operator on the empty display, and the Exit word"
start_nimbrel
press plus
error_box "'' is not a valid floating point value."
echo "ok: + on the empty display shows the box \"'' is not a valid floating point value.\""

# Keys typed travel the same road as clicks; the keyboard opens the menu at
# the window's corner. The keyboard goes where the mouse is: no window
# manager gives the window the focus.
xdotool mousemove --sync $((win_x + 250)) $((win_y + 120))
xdotool type --delay 100 '12+3='
shows 15
xdotool key Escape
shows 0
xdotool type --delay 100 '7x6'
xdotool key Return
shows 42
xdotool key Delete
shows 0
echo "ok: typed 1 2 + 3 = shows 15, 7 x 6 Enter 42; Escape and Delete clear"
# A paste types what another program copied as the keys it names, in one
# action: "." is the decimal key, "," and spaces group digits, × ÷ − are
# operators. A separator lost shows 30 for the first, a sign lost 34 for the
# third.
for paste in "1.5*2=|3" "12.50+3.75=|16.25" "3×4=|12" "1,234.5÷5=|246.9" "10 − 2.5 =|7.5"; do
  copied=${paste%|*} result=${paste#*|}
  printf '%s' "$copied" | wine "$bin/clipboard_holder.exe" --put || fail "cannot put \"$copied\" on the clipboard"
  xdotool key Escape ctrl+v
  shows "$result"
  echo "ok: a paste of \"$copied\" shows $result"
done
xdotool key Escape
shows 0
# The focus is on the display, where it starts: its text begins at 156,75,
# laid out 73 high, one line of the display's font, which may reach a little
# lower.
for key in shift+F10 Menu; do
  xdotool key "$key"
  read -r _ menu_x menu_y _ < <(probe menu) || fail "$key did not open the context menu"
  ((menu_x == win_x + 156 && menu_y >= win_y + 148 && menu_y <= win_y + 170)) ||
    fail "$key opened the context menu at $menu_x,$menu_y, not below the display at $((win_x + 156)),$((win_y + 75))"
  xdotool key Escape
  probe nomenu || fail "Escape did not close the context menu"
done
shows 0
echo "ok: Shift+F10 and the Menu key open the context menu below the display, the control in focus, at" \
  "$((menu_x - win_x)),$((menu_y - win_y)) in the window"
press exit
ends_with_zero "the Exit word"

echo "-- the user's locale"
locales=$pulse_dir/locales
mkdir "$locales"
localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" 2>/dev/null || true
localedef -i ar_EG -f UTF-8 "$locales/ar_EG.UTF-8" 2>/dev/null || true
[[ -d $locales/de_DE.UTF-8 && -d $locales/ar_EG.UTF-8 ]] || fail "localedef could not make de_DE and ar_EG"

user_locale=(LOCPATH="$locales" LC_ALL=de_DE.UTF-8)
start_nimbrel
press 1 divide 4 equals
shows 0,25
echo "ok: under a German locale 1 / 4 = shows 0,25"
press exit
ends_with_zero "the Exit word"

user_locale=(LOCPATH="$locales" LC_ALL=ar_EG.UTF-8)
start_nimbrel
shows ""
shoot "$pulse_dir/empty-arabic.png"
press 1 2 plus 3 equals
shows 15 --rtl
probe display 15 --once >/dev/null 2>&1 && fail "under an Arabic locale the display is laid out left to right"
shoot "$pulse_dir/arabic.png"
read -r left right < <(ink_edges "$pulse_dir/empty-arabic.png" "$pulse_dir/arabic.png")
((right >= 391 && right <= 401)) || fail "under an Arabic locale the display's text ends at x = $right, not just left of 401"
echo "ok: under an Arabic locale the display reads right to left, from x = $left to $right"
press exit
ends_with_zero "the Exit word"

echo "-- the Linux edition beside it"
PULSE_SERVER=unix:$pulse_dir/no-sound-server "$linux_nimbrel" >>"$pulse_dir/linux.log" 2>&1 &
linux_pid=$!
pulse_pids+=("$linux_pid")
wait_for 30 xdotool search --onlyvisible --pid "$linux_pid" || fail "the Linux edition's window did not appear"
sleep 1
press 1 2 plus 3 equals
sleep 1
shoot "$pulse_dir/linux.png"
mkdir -p "$shots"
cp "$pulse_dir/windows.png" "$shots/windows-1+2=3.png"
cp "$pulse_dir/linux.png" "$shots/linux-1+2=3.png"
# The labels are drawn by each platform's own text rendering; all else is
# the picture, which both draw unscaled.
labels=(-draw "rectangle 131,55 422,156" -draw "rectangle 0,396 180,417" -draw "rectangle 400,396 502,417"
  -draw "rectangle 385,28 455,68")
for edition in windows linux; do
  convert "$pulse_dir/$edition.png" -fill black "${labels[@]}" "$pulse_dir/$edition-masked.png"
done
differing=$(compare -metric AE "$pulse_dir/windows-masked.png" "$pulse_dir/linux-masked.png" null: 2>&1) || true
[[ $differing == 0 ]] ||
  fail "outside the labels the face differs from the Linux edition's in $differing pixels (see $shots)"
echo "ok: outside the labels the face is pixel for pixel the Linux edition's (screenshots in $shots)"

echo "-- a 640 x 480 screen without a window manager"
kill "$linux_pid" 2>/dev/null || true
wineserver -k 2>/dev/null || true
kill "$x_pid" 2>/dev/null || true
wait "$x_pid" 2>/dev/null || true
start_x 640x480
user_locale=()
start_nimbrel
grep -q '^rect 137 62 503 418$' "$pulse_dir/window" ||
  fail "on a 640 x 480 screen the window is not wholly on it at 137,62: $(head -1 "$pulse_dir/window")"
press 7 divide 2 equals
shows 3.5
echo "ok: on a 640 x 480 screen the window starts at 137,62, wholly on it, and its keys work"
press exit
ends_with_zero "the Exit word"
echo "PASS"
