#!/usr/bin/env bash
# clip_fitter refuses bad input with a message that says what is wrong, and
# writes no clip.
#   fitter_errors_test.sh CLIP_FITTER
set -uo pipefail
fitter=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A one-second mono word, one in stereo, and a file that is no WAVE at all.
sox -n -r 11025 -c 1 -b 16 "$work/long.wav" synth 1.0 sine 300
sox -n -r 11025 -c 2 -b 16 "$work/stereo.wav" synth 0.3 sine 300
sox -D -n -r 11025 -c 1 -b 16 "$work/quiet.wav" trim 0 0.3
echo "these are words, not a wave" >"$work/text.wav"

failures=0
# expected message | arguments
while IFS='|' read -r says args; do
  [[ -z $says ]] && continue
  rm -f "$work/out.wav"
  eval "set -- $args"
  output=$("$fitter" "$@" 2>&1)
  status=$?
  if ((status == 0)) || [[ $output != *"$says"* ]] || [[ -e $work/out.wav ]]; then
    echo "FAIL: clip_fitter $args"
    echo "  status $status, said: $output"
    echo "  expected a failure saying: $says"
    failures=$((failures + 1))
  fi
done <<ROWS
usage: clip_fitter|
usage: clip_fitter|1 0.1 $work/out.wav $work/long.wav 0.2
clip id "0" is not 1 to 415|0 0.1 $work/out.wav $work/long.wav
clip id "416" is not 1 to 415|416 0.1 $work/out.wav $work/long.wav
clip id "7x" is not 1 to 415|7x 0.1 $work/out.wav $work/long.wav
lead-in "-1" is not a number of seconds|1 -1 $work/out.wav $work/long.wav
pause "soon" is not a number of seconds|16 0.1 $work/out.wav $work/long.wav soon $work/long.wav
clip 13: the words end at|13 0.05 $work/out.wav $work/long.wav
clip 56: the words end at|56 0.03 $work/out.wav $work/long.wav
clip id "416" is not 1 to 415|--paced 416
clip 57 is as long as its words|--seconds 57
$work/stereo.wav: a word must be mono, 16-bit, 11025 Hz|1 0.1 $work/out.wav $work/stereo.wav
$work/text.wav: WAVE file: not a RIFF WAVE file|1 0.1 $work/out.wav $work/text.wav
$work/missing.wav: cannot be opened|1 0.1 $work/out.wav $work/missing.wav
clip 1: the words are silent|1 0.1 $work/out.wav $work/quiet.wav
ROWS

((failures == 0)) && echo "clip_fitter refused every bad input"
exit $((failures > 0))
