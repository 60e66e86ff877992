#!/usr/bin/env bash
# Runs the sound benchmark against the real calculator on a private X server
# and a private sound server (null sink; PulseAudio, or PipeWire with
# NIMBREL_SOUND_SERVER=pipewire), then stops both.
#   bench/sound/run_click_latency.sh [BUILD_DIR [CLICKS [CUTS]]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
source "$here/../../tests/sound/pulse_lib.sh"
pulse_setup
start_x
start_server
start_calculator "$build/bin/nimbrel"
sleep 1
"$build/bin/sound_click_latency" "$win_x" "$win_y" "$calculator_pid" "${2:-60}" "${3:-24}"
