#!/usr/bin/env bash
# Soaks the Windows edition, Nimbrel.exe, under Wine: a fresh prefix of its
# own, a private Xvfb server and PulseAudio server (null sink). x_soak learns
# the face and sends EVENTS random mouse, keyboard, menu, copy and paste
# events, checking the display against its model; meanwhile msaa_probe asks
# the window what it holds every 50 ms, as a screen reader would, and x_soak
# checks each display and focus it was told against the model. Prints a line
# per 10,000 events (or per EVENTS/5) and a summary; the logs stay in the
# folder named at the end.
#   bench/soak/x_soak_windows.sh [EVENTS [WINDOWS_BIN [X_SOAK]]]
# WINDOWS_BIN (build/windows/bin) holds Nimbrel.exe and msaa_probe.exe;
# X_SOAK defaults to build/bin/x_soak. SOAK_SEED picks another sequence; SOAK_ARGS
# adds options of x_soak (e.g. SOAK_ARGS="--exit-every 500").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
events=${1:-10000}
bin=$(realpath "${2:-$here/../../build/windows/bin}")
driver=$(realpath "${3:-$here/../../build/bin/x_soak}")
sound_server=pulseaudio
source "$here/../../tests/sound/pulse_lib.sh"
source "$here/../../tests/wine/wine_lib.sh"
# SOAK_WINEDEBUG (e.g. +clipboard) traces Wine into the logs.
export WINEDEBUG=${SOAK_WINEDEBUG:-$WINEDEBUG}
need_tools wine wineserver Xvfb pulseaudio
need_files "$bin/Nimbrel.exe" "$bin/msaa_probe.exe" "$driver"
((events >= 20)) || { echo "x_soak_windows.sh: EVENTS must be 20 or more" >&2; exit 2; }

KEEP_SOUND_DIR=1
start_wine_session -
echo "x_soak_windows.sh: prefix $WINEPREFIX, logs in $pulse_dir"

# The screen reader's view, from another process, for the whole run.
wine "$bin/msaa_probe.exe" watch 50 >"$pulse_dir/probe.log" 2>>"$pulse_dir/probe-errors.log" &
pulse_pids+=("$!")

status=0
# shellcheck disable=SC2086  # SOAK_ARGS holds several words
"$driver" --edition windows --events "$events" --seed "${SOAK_SEED:-1}" --report-every $((events < 50000 ? events / 5 : 10000)) \
  ${SOAK_ARGS:-} \
  --probe "$pulse_dir/probe.log" --stderr "$pulse_dir/program.log" wine "$bin/Nimbrel.exe" || status=$?
exit "$status"
