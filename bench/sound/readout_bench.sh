#!/usr/bin/env bash
# How the calculator reads a result out, heard at the sink of a private sound
# server (PulseAudio, or PipeWire with NIMBREL_SOUND_SERVER=pipewire) from the
# real window on a private X server: 246913578 read as a number and digit by
# digit, in the Arabic voice and the English one, at each reading pace. For
# each: from the end of the equals word to the first word, the silence between
# words, and the readout from its first sound to its last, against its budget
# at the fastest pace. Medians and 95th percentiles over RUNS readouts, then
# each faster pace's readout against the normal pace's, measured in the same
# run.
#   bench/sound/readout_bench.sh [BUILD_DIR [RUNS [PACE...]]]
# PACE is normal, fast or fastest; all three unless named. READOUT_VOICES
# (ar en) and READOUT_NUMBERS (words digits) choose fewer. With
# READOUT_EDITION=windows it reads with the Windows edition,
# BUILD_DIR/windows/bin/Nimbrel.exe, under Wine in a fresh prefix of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
runs=${2:-10}
paces=("${@:3}")
((${#paces[@]})) || paces=(normal fast fastest)
read -r -a voices <<<"${READOUT_VOICES:-ar en}"
read -r -a ways <<<"${READOUT_NUMBERS:-words digits}"
edition=${READOUT_EDITION:-linux}
source "$here/../../tests/sound/pulse_lib.sh"
scan_tool=$build/bin/clip_scan
for pace in "${paces[@]}"; do
  [[ $pace == @(normal|fast|fastest) ]] || { echo "readout_bench: pace \"$pace\" is not normal, fast or fastest" >&2; exit 2; }
done
for voice in "${voices[@]}"; do
  [[ $voice == @(ar|en) ]] || { echo "readout_bench: voice \"$voice\" is not ar or en" >&2; exit 2; }
done
for way in "${ways[@]}"; do
  [[ $way == @(words|digits) ]] || { echo "readout_bench: \"$way\" is not words or digits" >&2; exit 2; }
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

# The readout's budget at the fastest pace, in ms: as a number, by voice;
# digit by digit, nine digits in two seconds.
declare -A budget=([ar words]=3000 [en words]=2500 [ar digits]=2000 [en digits]=2000)
declare -A way_name=([words]="as a number" [digits]="digit by digit")

# Starts the calculator with the arguments given and waits for its window.
start_reading() {
  if [[ $edition == linux ]]; then
    start_calculator "$build/bin/nimbrel" "$@"
    return
  fi
  wine "$build/windows/bin/Nimbrel.exe" "$@" >>"$pulse_dir/calculator.log" 2>&1 &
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

echo "sound server: ${NIMBREL_SOUND_SERVER:-pulseaudio}, edition: $edition, $runs runs each"
declare -A readout
# Long enough for equals and the longest readout at each pace.
declare -A read_seconds=([normal]=14 [fast]=9 [fastest]=6)
for voice in "${voices[@]}"; do
  # Equals is said in the voice, at its own pace.
  case $voice in
    ar) equals=15 ;;
    en) equals=71 ;;
  esac
  for way in "${ways[@]}"; do
    for pace in "${paces[@]}"; do
      read -r -a clips <<<"$(scan readout "$voice" "$way" "$pace" 246913578)"
      start_reading "--read-results=$pace" "--voice=$voice" "--numbers=$way"
      sleep 1
      rec=$pulse_dir/readout-$voice-$way-$pace.raw
      start_recording "$rec"
      # 123456789, then + keeps it for every = that follows.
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
        at_equals=$(find_word "$rec" "$equals" "$from")
        previous_end=$(calc "$at_equals + $(len "$equals")")
        first=
        for clip in "${clips[@]}"; do
          at=$(find_word "$rec" "$clip" "$previous_end")
          gap=$(calc "$at - $previous_end")
          if [[ -z $first ]]; then first=$at; first_gaps+=("$gap"); else word_gaps+=("$gap"); fi
          previous_end=$(calc "$at + $(len "$clip")")
        done
        totals+=("$(calc "$previous_end - $first")")
      done
      stop_recording
      stop_reading

      echo "voice: $voice, ${way_name[$way]}, pace: $pace (${#clips[@]} words)"
      stats "  end of the equals word -> first word" "${first_gaps[@]}"
      stats "  end of a word -> the next" "${word_gaps[@]}"
      stats "  246913578, first sound to last" "${totals[@]}"
      readout[$voice $way $pace]=$(median "${totals[@]}")
    done
  done
done

echo "summary (medians, first sound to last)"
for voice in "${voices[@]}"; do
  for way in "${ways[@]}"; do
    for pace in "${paces[@]}"; do
      line=$(printf '  %-2s %-15s %-8s %7.1f ms' "$voice" "${way_name[$way]}" "$pace" "${readout[$voice $way $pace]}")
      if [[ -n ${readout[$voice $way normal]:-} && $pace != normal ]]; then
        line+=$(printf '   %.3f of normal' "$(calc "${readout[$voice $way $pace]} / ${readout[$voice $way normal]}")")
      fi
      if [[ $pace == fastest ]]; then
        limit=${budget[$voice $way]}
        if is "${readout[$voice $way $pace]}" '<=' "$limit"; then
          line+="   within the budget of $limit ms"
        else
          line+="   OVER the budget of $limit ms"
        fi
      fi
      echo "$line"
    done
  done
done
