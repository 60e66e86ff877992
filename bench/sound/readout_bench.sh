#!/usr/bin/env bash
# How the calculator reads a result out, heard at the sink of a private sound
# server (PulseAudio, or PipeWire with NIMBREL_SOUND_SERVER=pipewire) from the
# real window on a private X server: from the end of the equals word to the
# first digit, the silence between words, and the time to read nine digits.
# Medians and 95th percentiles over RUNS readouts.
#   bench/sound/readout_bench.sh [BUILD_DIR [RUNS]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
runs=${2:-10}
source "$here/../../tests/sound/pulse_lib.sh"
scan_tool=$build/bin/clip_scan
pulse_setup
start_x
start_server
start_calculator "$build/bin/nimbrel" --read-results
sleep 1
now_ms() { length_ms "$1"; }
len() { scan "$rec" length "word:$1"; }

rec=$pulse_dir/readout.raw
start_recording "$rec"
# 123456789, then = with nothing pending reads 0; + and = give 123456789 + 0.
for key in 1 2 3 4 5 6 7 8 9; do click "$key"; sleep 0.8; done
click plus
sleep 1
first_gaps=() word_gaps=() totals=()
for ((run = 0; run < runs; run++)); do
  click clear
  for key in 1 2 3 4 5 6 7 8 9; do click "$key"; done  # the last clip cuts the ones before
  sleep 1.2
  from=$(now_ms "$rec")
  click equals  # 123456789 + 123456789 = 246913578, read out
  sleep 9
  at15=$(find_word "$rec" 15 "$from")
  previous_end=$(calc "$at15 + $(len 15)")
  first=
  for digit in 2 4 6 9 1 3 5 7 8; do
    at=$(find_word "$rec" "$digit" "$previous_end")
    gap=$(calc "$at - $previous_end")
    if [[ -z $first ]]; then first=$at; first_gaps+=("$gap"); else word_gaps+=("$gap"); fi
    previous_end=$(calc "$at + $(len "$digit")")
  done
  totals+=("$(calc "$previous_end - $first")")
done
stop_recording

stats() {  # label values...: median and 95th percentile
  local label=$1
  shift
  printf '%s\n' "$@" | sort -n | awk -v label="$label" '{ v[NR] = $1 }
    END { printf "%-44s median %7.1f ms   p95 %7.1f ms   (%d)\n", label, v[int((NR + 1) / 2)], v[int(0.95 * (NR - 1)) + 1], NR }'
}
echo "sound server: ${NIMBREL_SOUND_SERVER:-pulseaudio}"
stats "end of the equals word -> first digit" "${first_gaps[@]}"
stats "end of a word -> the next" "${word_gaps[@]}"
stats "nine digits, first sound to last" "${totals[@]}"
pulse_cleanup
