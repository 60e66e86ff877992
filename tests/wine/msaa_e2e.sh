#!/usr/bin/env bash
# The Windows edition, Nimbrel.exe, to the keyboard and to a screen reader,
# under Wine on a private X server. msaa_probe.exe reads it from another
# process through MSAA, as a screen reader does; nimbrel_probe.exe reads the
# display from the screen; xdotool types.
#  - the client's children: the display, the keys row by row, the figure and
#    the Exit word, with their roles, names, default actions, places and hit
#    tests, in English and under an Arabic user locale;
#  - a default action presses its key: "seven" shows 7, and the display's
#    name follows, with name and value change events;
#  - Tab and Shift+Tab go round in that order with a focus event at each
#    step; Space presses the key in focus; Enter is equals wherever the focus
#    is;
#  - a result (equals, R) and what the calculator holds (P) reach the
#    screen reader with the focus where it is: as the description of the
#    control in focus, with a description change event each time, the same
#    result twice too; gone once the focus moves or the display changes; and
#    as UI Automation notifications, which a recorder put in the prefix's
#    system folder in place of Wine's uiautomationcore.dll (which has none)
#    writes down; with Wine's own the program announces through MSAA alone;
#  - the focus mark in screenshots: exactly the frame round the control in
#    focus changes, black on its edges (the shots are kept in SHOTS);
#  - the Exit word's default action ends the program with status 0;
#  - an oleacc.dll and a uiautomationcore.dll planted beside the program,
#    preferred to Wine's own, are never loaded: the screen reader's view
#    comes from the system's.
#   msaa_e2e.sh WINDOWS_BIN PREFIX_RECORD SHOTS WINDOW_TEXT
# WINDOWS_BIN holds Nimbrel.exe, nimbrel_probe.exe, msaa_probe.exe,
# recorder/uiautomationcore.dll and planted/oleacc.dll and
# uiautomationcore.dll;
# PREFIX_RECORD names the Wine prefix that wine_prefix.sh made ("-" makes one
# for this run alone); WINDOW_TEXT is the program's name and version, as the
# build knows them, which the window bears.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../sound/pulse_lib.sh"
source "$here/wine_lib.sh"
source "$here/nimbrel_lib.sh"

(($# == 4)) || { echo "usage: msaa_e2e.sh WINDOWS_BIN PREFIX_RECORD SHOTS WINDOW_TEXT" >&2; exit 2; }
bin=$1 record=$2 shots=$3 window_text=$4
for file in "$bin/Nimbrel.exe" "$bin/nimbrel_probe.exe" "$bin/msaa_probe.exe" "$bin/recorder/uiautomationcore.dll" \
  "$bin/planted/oleacc.dll" "$bin/planted/uiautomationcore.dll"; do
  [[ -f $file ]] || { echo "msaa_e2e.sh: no $file" >&2; exit 2; }
done
need_tools wine wineserver Xvfb xdotool import convert localedef

# No sound server: what is heard is not tested here, and the program plays
# on without one.
use_prefix "$record"
pulse_setup

# The recorder in the prefix's system folder in place of Wine's
# uiautomationcore.dll while the English run lasts, put back after it or
# when the test stops; only Nimbrel.exe prefers it and is told where to
# write. Each file is swapped in by renaming: a running program keeps the
# one it mapped.
system32=$WINEPREFIX/drive_c/windows/system32
wine_uia=$pulse_dir/uiautomationcore.dll.wine
uia_record=$pulse_dir/uia-record
uia_swapped=
swap_in_recorder() {
  cp -p "$system32/uiautomationcore.dll" "$wine_uia"
  cp "$bin/recorder/uiautomationcore.dll" "$system32/uiautomationcore.dll.recorder"
  uia_swapped=1
  mv -f "$system32/uiautomationcore.dll.recorder" "$system32/uiautomationcore.dll"
  nimbrel_env=(WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n" NIMBREL_UIA_RECORD="Z:$uia_record")
}
put_back_uia() {
  nimbrel_env=()
  [[ -n $uia_swapped ]] || return 0
  cp -p "$wine_uia" "$system32/uiautomationcore.dll.wine" &&
    mv -f "$system32/uiautomationcore.dll.wine" "$system32/uiautomationcore.dll" && uia_swapped=
}
finish() {
  local status=$?
  set +e
  put_back_uia
  (exit $status)
  finish_wine_session
}
trap finish EXIT
[[ -f $system32/uiautomationcore.dll ]] || fail "the prefix has no uiautomationcore.dll in $system32"
export PULSE_SERVER=unix:$pulse_dir/no-sound-server
export DBUS_SESSION_BUS_ADDRESS=unix:path=$pulse_dir/no-session-bus
start_x
# The prefix's desktop must be made anew on this X server.
wineserver -k 2>/dev/null || true
wineserver -w

msaa() { env "${user_locale[@]}" wine "$bin/msaa_probe.exe" "$@"; }

# Starts Nimbrel.exe, and puts the mouse on it: the keyboard goes where the
# mouse is, as no window manager moves it. Over the face's top edge, where
# nothing is.
start() {
  start_nimbrel "$@"
  xdotool mousemove --sync $((win_x + 250)) $((win_y + 20))
}

# The display shows $1, with the focus mark on the control named $2.
shows() {
  local said
  said=$(probe display "$1" --focus "${2:-Display}" "${@:3}" 2>&1 >/dev/null) || fail "$said"
}

# The events that msaa_probe has seen since it started, one a line.
watch_events() {
  events=$pulse_dir/events-$1
  env "${user_locale[@]}" wine "$bin/msaa_probe.exe" events >"$events" 2>&1 &
  pulse_pids+=("$!")
  wait_for 30 grep -q '^ready' "$events" || fail "msaa_probe events did not start: $(cat "$events")"
}
# Waits for an event line (a fixed string) to be seen; `latest`: to be the
# latest; `heard N LINE`: to be seen exactly N times, and no more for a while.
heard() {
  wait_for 10 bash -c '(($(grep -cxF "$2" "$1") >= $3))' _ "$events" "$2" "$1" || true
  sleep 0.5
  local times
  times=$(grep -cxF "$2" "$events" || true)
  ((times == $1)) || fail "the event \"$2\" came $times times, not $1; seen:"$'\n'"$(cat "$events")"
}
saw() { wait_for 10 grep -qxF "$1" "$events" || fail "no event \"$1\"; seen:"$'\n'"$(cat "$events")"; }
latest() {
  wait_for 10 bash -c '[[ $(tail -1 "$1") == "$2" ]]' _ "$events" "$1" ||
    fail "the latest event is not \"$1\" but \"$(tail -1 "$events")\""
}

# The window's client area as the X server shows it.
shoot() { import -window root -crop "503x418+$win_x+$win_y" +repage "$1"; }

# Between two shots of the face, the differing pixels inside the frame box
# X Y W H grown by 2 on every side (short of the display's frame) fill exactly that box, and the middle of
# its top and left edges are black in the second shot.
framed() {
  local before=$1 after=$2 x=$3 y=$4 w=$5 h=$6 box colours
  box=$(convert "$before" "$after" -compose difference -composite \
    -crop "$((w + 4))x$((h + 4))+$((x - 2))+$((y - 2))" +repage -threshold 0 -format '%@' info:)
  [[ $box == "${w}x${h}+2+2" ]] || fail "the focus mark at $x,$y ${w}x$h changed ${box} of the shot around it"
  colours=$(convert "$after" -format "%[hex:p{$((x + w / 2)),$y}] %[hex:p{$((x + w / 2)),$((y + 1))}] \
%[hex:p{$x,$((y + h / 2))}] %[hex:p{$((x + 1)),$((y + h / 2))}]" info:)
  [[ $colours == "000000 000000 000000 000000" ]] || fail "the focus mark at $x,$y ${w}x$h is not black: $colours"
}

# The child lines of the probe's listing without places and states: id,
# role, name, value and action.
names_of() { sed -E 's/ at [0-9].*$//' "$1"; }

echo "-- what a screen reader sees"
swap_in_recorder
start
msaa list >"$pulse_dir/list" || fail "msaa_probe could not list the children: $(cat "$pulse_dir/list")"
expected_list='0 client "'"$window_text"'" value "" action "" at 0,0 503x418 hit 3 focusable
1 text "Display" value "" action "" at 156,75 14x84 hit 1 focusable focused readonly
2 button "one" value "" action "Press" at 136,178 58x34 hit 2 focusable
3 button "two" value "" action "Press" at 209,178 59x36 hit 3 focusable
4 button "three" value "" action "Press" at 283,178 61x36 hit 4 focusable
5 button "plus" value "" action "Press" at 353,178 61x36 hit 5 focusable
6 button "four" value "" action "Press" at 134,228 62x37 hit 6 focusable
7 button "five" value "" action "Press" at 208,228 61x37 hit 7 focusable
8 button "six" value "" action "Press" at 280,228 62x37 hit 8 focusable
9 button "minus" value "" action "Press" at 357,228 56x36 hit 9 focusable
10 button "seven" value "" action "Press" at 136,277 56x36 hit 10 focusable
11 button "eight" value "" action "Press" at 210,277 56x36 hit 11 focusable
12 button "nine" value "" action "Press" at 284,277 56x36 hit 12 focusable
13 button "times" value "" action "Press" at 355,277 59x36 hit 13 focusable
14 button "clear" value "" action "Press" at 135,327 58x36 hit 14 focusable
15 button "zero" value "" action "Press" at 209,328 58x36 hit 15 focusable
16 button "equals" value "" action "Press" at 282,326 60x38 hit 16 focusable
17 button "divided by" value "" action "Press" at 357,328 56x36 hit 17 focusable
18 button "Greeting" value "" action "Press" at 8,96 89x313 hit 18 focusable
19 button "Exit" value "" action "Press" at 392,36 45x29 hit 19 focusable
20 text "www.nimbrel.example" value "" action "" at 8,401 148x15 hit 20 readonly
21 text "برمجة: فريق نمبرل" value "" action "" at 412,402 101x19 hit 21 readonly
22 text "خروج" value "" action "" at 392,36 42x33 hit 19 readonly'
[[ $(cat "$pulse_dir/list") == "$expected_list" ]] ||
  fail "the screen reader's view is not as it should be:"$'\n'"$(diff <(echo "$expected_list") "$pulse_dir/list")"
cp "$pulse_dir/list" "$pulse_dir/list-english"
echo "ok: the client has 22 children: in reading order the display as read-only static text in focus, the keys" \
  "row by row, the figure and the Exit word as push buttons that Press; then the other labels as static text" \
  "reading their captions; each where it is painted, and found there"

# Navigation by direction from "seven": the figure to its left, "four" above,
# "clear" below; from the client to its first and last child.
[[ $(msaa navigate 10) == "next 11 previous 9 left 18 right 11 up 6 down 14 firstchild none lastchild none" ]] ||
  fail "accNavigate from \"seven\" gives $(msaa navigate 10)"
[[ $(msaa navigate 0) == "next none previous none left none right none up none down none firstchild 1 lastchild 22" ]] ||
  fail "accNavigate from the client gives $(msaa navigate 0)"
echo "ok: accNavigate goes from \"seven\" to its neighbours in reading order and on the face, and from the client" \
  "to its first and last child"

echo "-- default actions and the display's announcements"
watch_events english
# R before any key: the display holds nothing.
xdotool key r
saw 'description 1 "Display" "Empty"'
msaa press seven >/dev/null || fail "the default action of \"seven\" failed"
shows 7
msaa name 1 "Display, 7" >/dev/null || fail "the display's name does not follow its value"
saw 'name 1 "Display, 7" "7"'
saw 'value 1 "Display, 7" "7"'
msaa press clear >/dev/null
shows 0
saw 'name 1 "Display, 0" "0"'
echo "ok: the default action of \"seven\" shows 7; the display is then named \"Display, 7\" with the value 7," \
  "and its name and value changes are announced"

echo "-- the keyboard's focus"
shoot "$pulse_dir/focus-display.png"
xdotool key Tab
latest 'focus 2 "one" ""'
[[ $(msaa focus) == "2 one" ]] || fail "after Tab accFocus names $(msaa focus), not 2 one"
shows 0 one
shoot "$pulse_dir/focus-one.png"
framed "$pulse_dir/focus-display.png" "$pulse_dir/focus-one.png" 132 174 66 42
framed "$pulse_dir/focus-one.png" "$pulse_dir/focus-display.png" 152 71 253 81
echo "ok: Tab moves the focus from the display to \"one\", with a focus event; the focus mark leaves the" \
  "display's box and goes round the key, black, and nothing else of the face changes"
# Round the rest of the reading order, then back with Shift+Tab.
order=(one two three plus four five six minus seven eight nine times clear zero equals "divided by" Greeting Exit)
for ((i = 1; i < ${#order[@]}; i++)); do
  xdotool key Tab
  latest "focus $((i + 2)) \"${order[i]}\" \"\""
done
xdotool key Tab
latest 'focus 1 "Display, 0" "0"'
xdotool key shift+Tab
latest 'focus 19 "Exit" ""'
shows 0 Exit
shoot "$pulse_dir/focus-exit.png"
framed "$pulse_dir/focus-display.png" "$pulse_dir/focus-exit.png" 388 32 53 37
for ((i = ${#order[@]} - 2; i >= 0; i--)); do
  xdotool key shift+Tab
  latest "focus $((i + 2)) \"${order[i]}\" \"\""
done
echo "ok: Tab goes round the keys row by row, the figure, the Exit word and back to the display, each step" \
  "announced; Shift+Tab goes the same way back"

# The focus is on "one" now: Space presses it, Enter is equals.
xdotool key space
shows 1 one
for _ in 1 2 3; do xdotool key Tab; done
xdotool key space
xdotool key shift+Tab shift+Tab shift+Tab space
xdotool key Return
shows 2 one
echo "ok: Space presses the key in focus (1 + 1), and Enter with the focus on \"one\" is equals: 2"
msaa select equals >/dev/null || fail "accSelect could not take the focus to \"equals\""
latest 'focus 16 "equals" ""'
shows 2 equals
echo "ok: accSelect takes the focus to \"equals\", with its event and its frame"

echo "-- results and what the calculator holds, for the screen reader"
# Each piece of news is a description change of the key in focus, which
# reads it; the display and the other keys hold none.
news() {
  [[ $(msaa description "$1") == "$2" ]] || fail "child $1's description is \"$(msaa description "$1")\", not \"$2\""
}
xdotool key Escape
xdotool type --delay 100 '12+3'
xdotool key p
saw 'description 16 "equals" "12 plus 3"'
news 16 "12 plus 3"
news 1 none
news 15 none
xdotool type '='
saw 'description 16 "equals" "15"'
shows 15 equals
xdotool key r
heard 2 'description 16 "equals" "15"'
news 16 15
echo "ok: with the focus on \"equals\", P hands over \"12 plus 3\", equals \"15\" and R \"15\" again, each as" \
  "the description of the key in focus with its own event; the display and the other keys hold none"
xdotool key Escape
shows 0 equals
news 16 none
xdotool key r
saw 'description 16 "equals" "0"'
xdotool key Tab
latest 'focus 17 "divided by" ""'
news 16 none
news 17 none
echo "ok: the news is gone from the key once the display changes, and once the focus moves on"

mkdir -p "$shots"
cp "$pulse_dir/focus-display.png" "$pulse_dir/focus-one.png" "$pulse_dir/focus-exit.png" "$shots/"
msaa press Exit >/dev/null
ends_with_zero "the Exit word's default action"
put_back_uia
expected_record='notification TForm1 ActionCompleted ImportantMostRecent "Empty" "Nimbrel.Result"
notification TForm1 ActionCompleted ImportantMostRecent "2" "Nimbrel.Result"
notification TForm1 ActionCompleted ImportantMostRecent "12 plus 3" "Nimbrel.Result"
notification TForm1 ActionCompleted ImportantMostRecent "15" "Nimbrel.Result"
notification TForm1 ActionCompleted ImportantMostRecent "15" "Nimbrel.Result"
notification TForm1 ActionCompleted ImportantMostRecent "0" "Nimbrel.Result"
providers left 0'
[[ -f $uia_record && $(cat "$uia_record") == "$expected_record" ]] ||
  fail "the UI Automation notifications are not as they should be:"$'\n'"$(diff <(echo "$expected_record") "$uia_record")"
echo "ok: R, Enter, P, equals, R and R each raised one UI Automation notification for the window, its text the" \
  "news, as a completed action of which the most recent counts; every host provider was released"

echo "-- an oleacc.dll planted beside the program"
# Native DLLs before Wine's own, as Windows has them, and the application's
# folder searched first: only a program that asks for the system folder
# escapes the planted DLL.
planted=$pulse_dir/planted
mkdir "$planted"
cp "$bin/Nimbrel.exe" "$bin/planted/oleacc.dll" "$bin/planted/uiautomationcore.dll" "$planted/"
overrides=$WINEDLLOVERRIDES
export WINEDLLOVERRIDES="$overrides;oleacc,uiautomationcore=n,b"
start "$planted/Nimbrel.exe"
msaa list >"$pulse_dir/list" || fail "with a planted oleacc.dll msaa_probe could not list the children"
# A result, handed to the screen reader.
xdotool type --delay 100 '1+2='
shows 3
[[ ! -e $planted/planted-oleacc-was-loaded ]] || fail "Nimbrel.exe loaded the oleacc.dll planted beside it"
[[ ! -e $planted/planted-uiautomationcore-was-loaded ]] ||
  fail "Nimbrel.exe loaded the uiautomationcore.dll planted beside it"
[[ $(names_of "$pulse_dir/list") == "$(names_of "$pulse_dir/list-english")" ]] ||
  fail "with a planted oleacc.dll the screen reader's view differs: $(diff <(names_of "$pulse_dir/list-english") <(names_of "$pulse_dir/list"))"
msaa press Exit >/dev/null
ends_with_zero "the Exit word's default action"
export WINEDLLOVERRIDES=$overrides
echo "ok: with an oleacc.dll and a uiautomationcore.dll planted beside it and native DLLs preferred, the program" \
  "answers the screen reader through the system's DLLs, and the planted ones are never loaded"

echo "-- under an Arabic user locale"
locales=$pulse_dir/locales
mkdir "$locales"
localedef -i ar_EG -f UTF-8 "$locales/ar_EG.UTF-8" 2>/dev/null || true
[[ -d $locales/ar_EG.UTF-8 ]] || fail "localedef could not make ar_EG"
user_locale=(LOCPATH="$locales" LC_ALL=ar_EG.UTF-8)
start
msaa list >"$pulse_dir/list" || fail "msaa_probe could not list the children: $(cat "$pulse_dir/list")"
expected_names='0 client "'"$window_text"'" value "" action ""
1 text "الشاشة" value "" action ""
2 button "واحد" value "" action "اضغط"
3 button "اثنان" value "" action "اضغط"
4 button "ثلاثة" value "" action "اضغط"
5 button "زائد" value "" action "اضغط"
6 button "أربعة" value "" action "اضغط"
7 button "خمسة" value "" action "اضغط"
8 button "ستة" value "" action "اضغط"
9 button "ناقص" value "" action "اضغط"
10 button "سبعة" value "" action "اضغط"
11 button "ثمانية" value "" action "اضغط"
12 button "تسعة" value "" action "اضغط"
13 button "ضرب" value "" action "اضغط"
14 button "مسح" value "" action "اضغط"
15 button "صفر" value "" action "اضغط"
16 button "يساوي" value "" action "اضغط"
17 button "قسمة" value "" action "اضغط"
18 button "ترحيب" value "" action "اضغط"
19 button "خروج" value "" action "اضغط"
20 text "www.nimbrel.example" value "" action ""
21 text "برمجة: فريق نمبرل" value "" action ""
22 text "خروج" value "" action ""'
[[ $(names_of "$pulse_dir/list") == "$expected_names" ]] ||
  fail "the names under an Arabic locale are not as they should be:"$'\n'"$(diff <(echo "$expected_names") <(names_of "$pulse_dir/list"))"
watch_events arabic
# Wine's own uiautomationcore.dll, without the notification: the news goes
# out through MSAA alone. The focus stays on the display, where it starts.
xdotool key r
saw 'description 1 "الشاشة" "فارغة"'
msaa press "سبعة" >/dev/null || fail "the default action of \"سبعة\" failed"
shows 7 Display --rtl
msaa name 1 "الشاشة، 7" >/dev/null || fail "the display's name does not follow its value in Arabic"
echo "ok: under an Arabic locale the children are named in Arabic, their action is \"اضغط\", and the default" \
  "action of \"سبعة\" shows 7, the display named \"الشاشة، 7\""
xdotool key Escape
xdotool type --delay 100 '12+3'
xdotool key p
saw 'description 1 "الشاشة، 3" "12 زائد 3"'
xdotool type '='
saw 'description 1 "الشاشة، 15" "15"'
xdotool key r
heard 2 'description 1 "الشاشة، 15" "15"'
shows 15 Display --rtl
echo "ok: in Arabic, with the focus on the display, R hands over \"فارغة\", P \"12 زائد 3\", equals and R \"15\"" \
  "twice, each with its description change; without UI Automation's notification the program works on"
msaa press "خروج" >/dev/null
ends_with_zero "the Exit word's default action"
echo "PASS"
