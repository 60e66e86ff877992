#!/usr/bin/env bash
# Copy and paste in Nimbrel.exe while another program holds the clipboard
# open for a moment, as clipboard managers and viewers do: under Wine on a
# private X server, clipboard_holder.exe types Ctrl+C and Ctrl+V at the
# calculator with the clipboard held HOLD_MS, and checks that the copy
# arrives and the paste lands once it is let go.
#   clipboard_busy_test.sh WINDOWS_BIN PREFIX_RECORD [HOLD_MS]
# WINDOWS_BIN holds Nimbrel.exe, nimbrel_probe.exe and clipboard_holder.exe;
# PREFIX_RECORD names the Wine prefix that wine_prefix.sh made ("-" makes one
# for this run alone).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sound_server=pulseaudio
source "$here/../sound/pulse_lib.sh"
source "$here/wine_lib.sh"
source "$here/nimbrel_lib.sh"

(($# == 2 || $# == 3)) || { echo "usage: clipboard_busy_test.sh WINDOWS_BIN PREFIX_RECORD [HOLD_MS]" >&2; exit 2; }
bin=$1 record=$2 hold_ms=${3:-20}
for file in "$bin/Nimbrel.exe" "$bin/nimbrel_probe.exe" "$bin/clipboard_holder.exe"; do
  [[ -f $file ]] || { echo "clipboard_busy_test.sh: no $file" >&2; exit 2; }
done
need_tools wine wineserver Xvfb pulseaudio xdotool

start_wine_session "$record"

start_nimbrel
# The keyboard goes where the mouse is, as no window manager moves it: over
# the face's top edge, where nothing is.
xdotool mousemove --sync $((win_x + 250)) $((win_y + 20))
wine "$bin/clipboard_holder.exe" "$hold_ms" || fail "a copy or a paste was lost while the clipboard was held"
