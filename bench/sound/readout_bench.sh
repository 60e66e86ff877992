#!/usr/bin/env bash
# How the calculator reads a result out at each reading pace, heard at the
# sink of a private sound server (PulseAudio, or PipeWire with
# NIMBREL_SOUND_SERVER=pipewire) from the real window on a private X server:
# from the end of the equals word to the first digit, the silence between
# words, and the time to read nine digits. Medians and 95th percentiles over
# RUNS readouts at each pace, then each faster pace's nine digits against the
# normal pace's, measured in the same run.
#   bench/sound/readout_bench.sh [BUILD_DIR [RUNS [PACE...]]]
# PACE is normal, fast or fastest; all three unless named. With
# READOUT_EDITION=windows it reads with the Windows edition,
# BUILD_DIR/windows/bin/Nimbrel.exe, under Wine in a fresh prefix of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
runs=${2:-10}
paces=("${@:3}")
((${#paces[@]})) || paces=(normal fast fastest)
edition=${READOUT_EDITION:-linux}
source "$here/../../tests/sound/pulse_lib.sh"
scan_tool=$build/bin/clip_scan
fitter=$build/bin/clip_fitter
for pace in "${paces[@]}"; do
  [[ $pace == @(normal|fast|fastest) ]] || { echo "readout_bench: pace \"$pace\" is not normal, fast or fastest" >&2; exit 2; }
done
case $edition in
  linux)
    pulse_setup
    start_x
    start_server
    ;;
  windows)
    source "$here/../../tests/wine/wine_lib.sh"
    need_tools wine wineserver xdotool parec
    need_files "$build/windows/bin/Nimbrel.exe"
    start_wine_session -
    ;;
  *) echo "READOUT_EDITION is \"$edition\": it must be linux or windows" >&2; exit 2 ;;
esac

# Starts the calculator reading results at `pace` and waits for its window.
start_reading() {
  if [[ $edition == linux ]]; then
    start_calculator "$build/bin/nimbrel" "--read-results=$1"
    return
  fi
  wine "$build/windows/bin/Nimbrel.exe" "--read-results=$1" >>"$pulse_dir/calculator.log" 2>&1 &
  calculator_pid=$!
  pulse_pids+=("$calculator_pid")
  # The window is Wine's, not the launcher's: found by its title.
  await_window --name '^Nimbrel [0-9.]+$'
}

# The Exit word ends either edition.
stop_reading() {
  click exit
  wait_for 30 bash -c "! kill -0 $calculator_pid 2>/dev/null" || fail "the Exit word did not end the calculator"
  wait "$calculator_pid" 2>/dev/null || true
}

now_ms() { length_ms "$1"; }
len() { scan "$rec" length "word:$1"; }

stats() {  # label values...: median and 95th percentile
  local label=$1
  shift
  printf '%s\n' "$@" | sort -n | awk -v label="$label" '{ v[NR] = $1 }
    END { printf "%-44s median %7.1f ms   p95 %7.1f ms   (%d)\n", label, v[int((NR + 1) / 2)], v[int(0.95 * (NR - 1)) + 1], NR }'
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "sound server: ${NIMBREL_SOUND_SERVER:-pulseaudio}, edition: $edition"
declare -A nine_digits
# Long enough for equals and nine digits at each pace.
declare -A read_seconds=([normal]=9 [fast]=6 [fastest]=4)
for pace in "${paces[@]}"; do
  # The digits' clips at this pace; equals is said at its own.
  declare -A clip_of=()
  for digit in 1 2 3 4 5 6 7 8 9; do
    read -r fast fastest < <("$fitter" --paced "$digit")
    case $pace in
      normal) clip_of[$digit]=$digit ;;
      fast) clip_of[$digit]=$fast ;;
      fastest) clip_of[$digit]=$fastest ;;
    esac
  done
  start_reading "$pace"
  sleep 1
  rec=$pulse_dir/readout-$pace.raw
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
    sleep "${read_seconds[$pace]}"
    at15=$(find_word "$rec" 15 "$from")
    previous_end=$(calc "$at15 + $(len 15)")
    first=
    for digit in 2 4 6 9 1 3 5 7 8; do
      clip=${clip_of[$digit]}
      at=$(find_word "$rec" "$clip" "$previous_end")
      gap=$(calc "$at - $previous_end")
      if [[ -z $first ]]; then first=$at; first_gaps+=("$gap"); else word_gaps+=("$gap"); fi
      previous_end=$(calc "$at + $(len "$clip")")
    done
    totals+=("$(calc "$previous_end - $first")")
  done
  stop_recording
  stop_reading

  echo "pace: $pace"
  stats "  end of the equals word -> first digit" "${first_gaps[@]}"
  stats "  end of a word -> the next" "${word_gaps[@]}"
  stats "  nine digits, first sound to last" "${totals[@]}"
  nine_digits[$pace]=$(median "${totals[@]}")
done

if [[ -n ${nine_digits[normal]:-} ]]; then
  for pace in fast fastest; do
    [[ -n ${nine_digits[$pace]:-} ]] || continue
    printf '%-44s %.3f of normal\n' "nine digits at $pace (median)" "$(calc "${nine_digits[$pace]} / ${nine_digits[normal]}")"
  done
fi
