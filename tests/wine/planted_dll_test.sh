#!/usr/bin/env bash
# A winmm.dll planted beside Nimbrel.exe and in the folder it is started
# from (tests/windows/planted_dll.cpp, which leaves a mark beside itself
# when loaded), with Wine told to prefer a DLL found on the search path to
# its own (winmm=n,b), as Windows does for a DLL that is not a KnownDLL:
# the program must never load it, and its clips and the result read aloud
# (--read-results) must still reach the sound server's null sink through the
# system's winmm.dll. Then, with no winmm.dll to be had at all, the
# calculator must work on silently.
#   planted_dll_test.sh WINDOWS_BIN CLIP_SCAN PREFIX_RECORD
# WINDOWS_BIN holds Nimbrel.exe, nimbrel_probe.exe and planted/winmm.dll;
# PREFIX_RECORD names the Wine prefix that wine_prefix.sh made ("-" makes one
# for this run alone).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../sound/pulse_lib.sh"
source "$here/wine_lib.sh"

(($# == 3)) || { echo "usage: planted_dll_test.sh WINDOWS_BIN CLIP_SCAN PREFIX_RECORD" >&2; exit 2; }
bin=$1 scan_tool=$2 record=$3
need_files "$bin/Nimbrel.exe" "$bin/nimbrel_probe.exe" "$bin/planted/winmm.dll" "$scan_tool"
need_tools wine wineserver pulseaudio pactl parec Xvfb xdotool

start_wine_session "$record"

# The program's folder, and another one to start it from: each with the
# planted DLL.
app=$pulse_dir/app start=$pulse_dir/start
mkdir "$app" "$start"
cp "$bin/Nimbrel.exe" "$app/"
cp "$bin/planted/winmm.dll" "$app/"
cp "$bin/planted/winmm.dll" "$start/"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winmm=n,b"

# Starts Nimbrel.exe from the other folder, with the arguments given, and
# waits for its window: sets nimbrel_pid, win_x and win_y.
start_nimbrel() {
  (cd "$start" && exec wine "$app/Nimbrel.exe" "$@") >>"$pulse_dir/nimbrel.log" 2>&1 &
  nimbrel_pid=$!
  pulse_pids+=("$nimbrel_pid")
  wait_for 30 xdotool search --onlyvisible --name '^Nimbrel [0-9.]+$' ||
    fail "no window appeared (see $pulse_dir/nimbrel.log)"
  local window
  window=$(xdotool search --onlyvisible --name '^Nimbrel [0-9.]+$' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^[XY]=')"
  win_x=$X win_y=$Y
  sleep 0.5
}

# The Exit word ends the program with status 0.
exit_nimbrel() {
  click exit
  wait_for 30 bash -c "! kill -0 $nimbrel_pid 2>/dev/null" || fail "the Exit word did not end the program"
  local status=0
  wait "$nimbrel_pid" || status=$?
  ((status == 0)) || fail "the Exit word ended the program with status $status"
}

echo "-- a planted winmm.dll"
# Reading results aloud, so that the clips play each way the program plays
# them: a key's from the resources, and the result's words composed in
# memory after the sound before is stopped.
start_recording "$pulse_dir/sound.raw"
start_nimbrel --read-results
click 7
sleep 1.5
click plus
sleep 1.5
click 2
sleep 1.5
click equals
sleep 3
stop_recording
for folder in "$app" "$start"; do
  [[ ! -e $folder/planted-winmm-was-loaded ]] ||
    fail "the winmm.dll planted in $folder was loaded into Nimbrel.exe"
done
at7=$(find_clip "$pulse_dir/sound.raw" 7)
at11=$(find_clip "$pulse_dir/sound.raw" 11 all "$at7")
at15=$(find_clip "$pulse_dir/sound.raw" 15 all "$at11")
at9=$(find_word "$pulse_dir/sound.raw" 9 "$at15")
exit_nimbrel

echo "ok: neither planted winmm.dll (beside Nimbrel.exe, in the folder it was started from) was loaded;" \
  "the clips of 7, + and = reached the sink at $at7, $at11 and $at15 ms, and the result read aloud, nine, at $at9 ms"

echo "-- no winmm.dll at all"
# The calculator works on, silently, as without a sound device.
rm "$app/winmm.dll" "$start/winmm.dll"
WINEDLLOVERRIDES="${WINEDLLOVERRIDES%;winmm=n,b};winmm=d"
start_nimbrel --read-results
for key in 1 2 plus 3 equals; do
  click "$key"
done
wine "$bin/nimbrel_probe.exe" display 15 >/dev/null || fail "without winmm.dll 1 2 + 3 = does not show 15"
exit_nimbrel
echo "ok: without winmm.dll the calculator works silently: 1 2 + 3 = shows 15, and Exit ends it with status 0"
