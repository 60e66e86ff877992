#!/usr/bin/env bash
# The clip player against a real sound server started here (pulse_lib.sh):
# sound reaches the sink, a new clip cuts the old one, and neither a missing
# server, nor one that goes away mid-clip, nor one that refuses the stream
# delays a click; sound comes back once the server can play again; the voice
# keeps a volume of its own; a cut clip fades out rather than click.
#   pulse_test.sh BIN_DIR     (BIN_DIR holds clip_driver and clip_scan)
set -euo pipefail
bin=$1 scan_tool=$1/clip_scan
source "$(dirname "$0")/pulse_lib.sh"
need_tools "${server_tools[@]}" pactl parec
pulse_setup

# The driver stays up across server restarts, as the program would.
mkfifo "$pulse_dir/commands"
"$bin/clip_driver" <"$pulse_dir/commands" >"$pulse_dir/driver.out" 2>"$pulse_dir/driver.err" &
driver_pid=$!
pulse_pids+=("$driver_pid")
exec 3>"$pulse_dir/commands"
sent=0
play() {
  echo "play $1" >&3
  sent=$((sent + 1))
  wait_for 30 answered "$sent" ||
    fail "PlayClip($1) did not return"
}
answered() { test "$(grep -c '^played' "$pulse_dir/driver.out")" -ge "$1"; }
expect_clip() {  # recording stand-in-clip [first_ms]: prints where it starts, in ms
  local found
  found=$(scan "$1" find "$2" ${3:-})
  is "${found#* }" '>' 0.8 || fail "clip $2 is not in $1 (best match: $found)"
  echo "${found% *}"
}

echo "-- no server at all: clicks return and nothing breaks"
for clip in 7 16 0 11; do play "$clip"; done

echo "-- the server comes: the next click sounds"
start_server
start_recording "$pulse_dir/first.raw"
play 7
sleep 1.2
echo "-- the figure's long clip, cut by a key after 0.5 s"
play 16
sleep 0.5
play 11
sleep 2
stop_recording
rec=$pulse_dir/first.raw
at7=$(expect_clip "$rec" 7)
at16=$(expect_clip "$rec" 16 400)
at11=$(expect_clip "$rec" 11)
is "$at7" '<' "$at16" && is "$at16" '<' "$at11" || fail "clips out of order: 7 $at7, 16 $at16, 11 $at11"
cut=$(scan "$rec" follows 16 "$at16")
echo "   clip 16 from $at16 ms, followed until $cut ms; clip 11 from $at11 ms"
is "$cut" '>' "$at16 + 300" || fail "clip 16 played only until $cut ms"
# Silence comes first, then the new clip: a busy machine may stretch the gap.
is "$cut" '>' "$at11 - 400" && is "$cut" '<' "$at11 + 100" || fail "clip 16 was not cut when clip 11 started"
end11=$(scan "$rec" follows 11 "$at11")
level=$(scan "$rec" level "$(calc "$end11 + 100")" "$(length_ms "$rec")")
is "$end11 - $at11" '>' 500 || fail "clip 11 did not play on"
is "$level" '<' 0.005 || fail "something plays on after clip 11 (level $level): clip 16 was not stopped"

echo "-- the server goes away mid-clip: clicks still return"
play 16
sleep 0.3
stop_server
for clip in 7 8 16 11; do play "$clip"; done

echo "-- the server is back: the next click sounds again"
start_server
start_recording "$pulse_dir/second.raw"
play 8
sleep 1.5
stop_recording
expect_clip "$pulse_dir/second.raw" 8 >/dev/null

if [[ $sound_server == pulseaudio ]]; then
  echo "-- a server with no sink refuses the clips; once it has one, they sound"
  stop_server
  start_server without-sink
  for clip in 7 16 11; do play "$clip"; done
  add_sink
  start_recording "$pulse_dir/third.raw"
  play 13
  sleep 1.2
  stop_recording
  expect_clip "$pulse_dir/third.raw" 13 >/dev/null
else
  # PipeWire never refuses a stream for want of a sink: it holds the stream
  # until one comes. A fresh server for what follows.
  stop_server
  start_server
fi

echo "-- a clip cut as it plays fades out: no click at the cut"
# The program's own figure clip, a spoken word, cut in mid-word at a few
# places by a key without a clip of its own. Its last moments before silence
# change by no more than it does as it plays, and its very last by far less;
# cut off on the sample, the step down is as big as the word was loud there.
mkfifo "$pulse_dir/stored"
"$bin/clip_driver" --stored <"$pulse_dir/stored" >"$pulse_dir/stored.out" 2>"$pulse_dir/stored.err" &
stored_pid=$!
pulse_pids+=("$stored_pid")
exec 4>"$pulse_dir/stored"
for cut in 0.73 0.85 0.91; do
  rec=$pulse_dir/cut-$cut.raw
  start_recording "$rec"
  echo "play 16" >&4
  sleep "$cut"
  echo "play 0" >&4
  sleep 0.5
  stop_recording
  at=$(expect_clip "$rec" stored:16 300)
  read -r own _ < <(scan "$rec" steps "$at" "$(calc "$at + $cut * 1000 - 150")")
  read -r end fade landing < <(scan "$rec" landing "$(calc "$at + $cut * 1000 - 100")" "$(length_ms "$rec")")
  echo "   cut after $cut s: silent at $end ms; largest step $fade in its last 5 ms, $landing in its last 1 ms;" \
    "the word's own $own"
  is "$end" '>' "$at + $cut * 1000 - 100" || fail "the word fell silent before it was cut"
  is "$fade" '<=' "$own" || fail "a step of $fade as the word was cut, larger than its own largest $own"
  is "$landing" '<' "$own / 10" || fail "the word was cut off with a step of $landing into silence"
done
echo quit >&4
exec 4>&-
wait "$stored_pid" || fail "the driver failed: $(cat "$pulse_dir/stored.err")"

echo "-- the voice keeps a volume of its own, apart from other programs' and system sounds"
head -c 88200 /dev/zero >"$pulse_dir/silence.raw"  # 4 s
other_stream() {  # media.name [more pacat options]
  pacat --playback --raw --format=s16le --rate=11025 --channels=1 --property=media.name="$1" "${@:2}" \
    "$pulse_dir/silence.raw" &
  pulse_pids+=("$!")
  wait_for 10 stream_index "$1" || fail "the stream \"$1\" did not come up"
}
volume_is() {  # media.name per-cent
  local volume
  volume=$(stream_volume "$1") || fail "no stream \"$1\""
  ((volume == $2)) || fail "the stream \"$1\" plays at $volume %, not $2 %"
}
play 16
wait_for 10 stream_index "clip 16" || fail "clip 16 has no stream on the server"
key=$(stream_property "clip 16" module-stream-restore.id)
[[ $key == sink-input-by-application-id:nimbrel ]] || fail "the server keeps the voice's volume under \"$key\""
pactl set-sink-input-volume "$(stream_index "clip 16")" 40%
other_stream bell --property=media.role=event --property=application.id=bell
other_stream tune --property=application.id=player
volume_is bell 100
volume_is tune 100
pactl set-sink-input-volume "$(stream_index bell)" 10%
sleep 1.5  # the session manager keeps what it learnt a moment later
play 11
wait_for 10 stream_index "clip 11" || fail "clip 11 has no stream on the server"
volume_is "clip 11" 40
other_stream "another bell" --property=media.role=event --property=application.id=another-bell
volume_is "another bell" 10
echo "   the voice comes back at the volume it was given; system sounds keep theirs"

echo quit >&3
exec 3>&-
wait "$driver_pid" || fail "the driver failed: $(cat "$pulse_dir/driver.err")"
slowest=$(awk '/^slowest/ { print $2 }' "$pulse_dir/driver.out")
echo "   the slowest PlayClip took $slowest µs"
# Generous for a loaded machine; a click that waited for the server would take
# seconds or hang.
is "$slowest" '<' 500000 || fail "a PlayClip took $slowest µs"
echo "PASS"
