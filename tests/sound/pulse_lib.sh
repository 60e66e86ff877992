# Shared by the scripts that play clips through a real sound server: a private
# server on a null sink, recordings of its monitor, the calculator's window on
# a private X server, and clean-up of exactly the processes started here, by
# their ids. Source it, then call pulse_setup once.
#
# NIMBREL_SOUND_SERVER chooses the server: "pulseaudio" (the default) or
# "pipewire", which is PipeWire with WirePlumber and pipewire-pulse answering
# the same protocol on a private session bus, as Debian's desktops run it.

sound_server=${NIMBREL_SOUND_SERVER:-pulseaudio}
case $sound_server in
  pulseaudio) server_tools=(pulseaudio) ;;
  pipewire) server_tools=(pipewire wireplumber pipewire-pulse dbus-daemon) ;;
  *) echo "NIMBREL_SOUND_SERVER is \"$sound_server\": it must be pulseaudio or pipewire" >&2; exit 2 ;;
esac

pulse_pids=()

# Skips the test unless every tool named is there.
need_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed (tools/setup.sh test)"; exit 77; }
  done
}

# The calculator and clip_scan, as given on the command line; then the usual
# set-up of a window test.
window_setup() {
  calculator=$1 scan_tool=$2
  need_tools "${server_tools[@]}" pactl parec Xvfb xdotool import compare
  pulse_setup
  start_x
}

scan() { "$scan_tool" "$@"; }

# recording clip [first_ms|all [from_ms]]: prints where the embedded clip
# starts in the recording, in ms, or fails when it is not there.
find_clip() {
  local found
  found=$(scan "$1" find "stored:$2" "${@:3}")
  is "${found#* }" '>' 0.6 || fail "clip $2 is not in $1 after ${4:-0} ms (best match: $found)"
  echo "${found% *}"
}

# recording clip from_ms: where the word of the clip (the clip cut to where
# it sounds, as a display read out plays it) starts after from_ms, or fails.
find_word() {
  local found
  found=$(scan "$1" find "word:$2" all "$3")
  is "${found#* }" '>' 0.6 || fail "the word of clip $2 is not in $1 after $3 ms (best match: $found)"
  echo "${found% *}"
}

# recording clip from_ms to_ms: fails when the word of the clip sounds
# between from_ms and to_ms.
no_word() {
  local found
  found=$(scan "$1" find "word:$2" all "$3")
  is "${found#* }" '>' 0.6 && is "${found% *}" '<' "$4" && fail "the word of clip $2 sounds at ${found% *} ms"
  return 0
}

# recording clip from_ms to_ms: fails when the whole clip sounds between
# from_ms and to_ms (its first moments alone may be like another voice's).
no_clip() {
  local found
  found=$(scan "$1" find "stored:$2" all "$3")
  is "${found#* }" '>' 0.6 && is "${found% *}" '<' "$4" && fail "clip $2 sounds at ${found% *} ms"
  return 0
}

# voice spelled [pace]: the clip of the own voice's word that calc-say
# spells so ("خمسة عشر", "fifteen"), at the normal pace unless told.
word_clip() { scan word "$@"; }

# recording voice from_ms spelled...: where each word, spelled as calc-say
# prints it, starts, each found after the one before, on one line; fails
# when one is not there.
find_said() {
  local rec=$1 voice=$2 at=$3 word clip found=()
  shift 3
  for word; do
    clip=$(word_clip "$voice" "$word") || exit 1
    at=$(find_word "$rec" "$clip" "$at") || fail "the $voice word \"$word\" (clip $clip) is not heard after $at ms"
    found+=("$at")
  done
  echo "${found[*]}"
}

# recording voice from_ms to_ms spelled: fails when the word sounds between.
no_said() {
  local clip
  clip=$(word_clip "$2" "$5") || exit 1
  no_word "$1" "$clip" "$3" "$4"
}

# How long a recording is, in ms.
length_ms() { echo $(($(stat -c %s "$1") * 1000 / 2 / 11025)); }

pulse_setup() {
  pulse_dir=$(mktemp -d /tmp/nimbrel-sound.XXXXXX)
  mkdir -p "$pulse_dir/run/pulse" "$pulse_dir/home"
  # A server and clients of their own, away from any desktop session; the
  # servers keep what they learn (volumes, the default sink) in here too.
  export XDG_RUNTIME_DIR=$pulse_dir/run PULSE_RUNTIME_PATH=$pulse_dir/run/pulse
  export HOME=$pulse_dir/home PULSE_STATE_PATH=$pulse_dir/state
  export XDG_CONFIG_HOME=$pulse_dir/config XDG_STATE_HOME=$pulse_dir/state
  export PIPEWIRE_RUNTIME_DIR=$pulse_dir/run
  # pipewire-pulse listens where PULSE_RUNTIME_PATH says.
  if [[ $sound_server == pipewire ]]; then
    export PULSE_SERVER=unix:$pulse_dir/run/pulse/native
  else
    export PULSE_SERVER=unix:$pulse_dir/native
  fi
  unset PULSE_SINK PULSE_SOURCE PIPEWIRE_REMOTE
  trap pulse_cleanup EXIT
}

pulse_cleanup() {
  local status=$? pid
  for pid in "${pulse_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pulse_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [[ $status -ne 0 && $status -ne 77 ]]; then
    echo "logs and recordings kept in $pulse_dir" >&2
  elif [[ -z ${KEEP_SOUND_DIR:-} ]]; then
    rm -rf "$pulse_dir"
  fi
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Polls `$@` every 0.1 s until it succeeds or `seconds` have passed.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  until "$@" >/dev/null 2>&1; do
    ((--tries > 0)) || return 1
    sleep 0.1
  done
}

# With `without-sink` the server has no sink to play to, and refuses every
# stream until add_sink gives it one. Sets server_pid, the process that speaks
# to the clients (stopped with SIGSTOP, it answers nobody).
start_server() {
  server_pids=()
  if [[ $sound_server == pipewire ]]; then
    start_pipewire
  else
    local sink=(--load="module-null-sink sink_name=nimbrel_test")
    [[ ${1:-} == without-sink ]] && sink=()
    # Volumes are kept per stream as a desktop's PulseAudio keeps them.
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=no --use-pid-file=no \
      --log-target=stderr "${sink[@]}" --load=module-stream-restore \
      --load="module-native-protocol-unix socket=$pulse_dir/native auth-anonymous=1" \
      2>>"$pulse_dir/server.log" &
    server_pid=$!
    server_pids=("$server_pid")
    pulse_pids+=("$server_pid")
  fi
  wait_for 30 pactl info || fail "the $sound_server server did not come up (see $pulse_dir/server.log)"
  if [[ $sound_server == pipewire && ${1:-} != without-sink ]]; then add_sink; fi
}

# PipeWire, its session manager and its PulseAudio server, on a session bus of
# their own (the session manager wants one); the bus outlives the servers.
start_pipewire() {
  if [[ -z ${pipewire_bus:-} ]]; then
    pipewire_bus=unix:path=$pulse_dir/run/bus
    dbus-daemon --session --nofork --nopidfile --address="$pipewire_bus" 2>>"$pulse_dir/server.log" &
    pulse_pids+=("$!")
    wait_for 30 test -S "$pulse_dir/run/bus" || fail "the session bus for PipeWire did not start"
  fi
  local program
  for program in pipewire wireplumber pipewire-pulse; do
    DBUS_SESSION_BUS_ADDRESS=$pipewire_bus "$program" >>"$pulse_dir/server.log" 2>&1 &
    server_pids+=("$!")
    pulse_pids+=("$!")
    [[ $program == pipewire ]] && { wait_for 30 test -S "$pulse_dir/run/pipewire-0" ||
      fail "PipeWire did not come up (see $pulse_dir/server.log)"; }
  done
  server_pid=$!
}

add_sink() {
  pactl load-module module-null-sink sink_name=nimbrel_test >/dev/null ||
    fail "the $sound_server server would not load a null sink (see $pulse_dir/server.log)"
  # PipeWire's session manager makes it the default a moment later.
  wait_for 30 default_sink_is nimbrel_test || fail "the null sink did not become the default"
}

# The playback stream whose media name is `name`, as the server lists it:
# `stream_property name key` prints the value of one of its properties,
# `stream_volume name` its volume in per cent, `stream_index name` its number.
stream_property() {
  pactl list sink-inputs | awk -v name="$1" -v key="$2" '
    /^Sink Input #/ { if (found) exit; delete p; vol = "" }
    /^\tVolume:/ { vol = $5 }
    /^\t\t[a-z.-]+ = "/ { k = $1; v = $0; sub(/^[^"]*"/, "", v); sub(/"$/, "", v); p[k] = v }
    /^\t\tmedia.name = / { if (p["media.name"] == name) found = 1 }
    END { if (!found) exit 1; if (key == "volume") { sub(/%/, "", vol); print vol } else print p[key] }'
}
stream_volume() { stream_property "$1" volume; }
stream_index() {
  pactl list sink-inputs | awk -v name="$1" '
    /^Sink Input #/ { index_ = substr($3, 2) }
    /^\t\tmedia.name = / { v = $0; sub(/^[^"]*"/, "", v); sub(/"$/, "", v); if (v == name) { print index_; exit } }'
}

default_sink_is() { [[ $(pactl get-default-sink) == "$1" ]]; }

stop_server() {
  local pid
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${server_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  server_pids=()
}

# Records the sink's monitor to `file` as signed 16-bit mono at 11025 Hz, and
# returns once the recording runs.
start_recording() {
  recording=$1
  parec -d nimbrel_test.monitor --rate=11025 --channels=1 --format=s16le --raw \
    --latency-msec=10 >"$recording" &
  recorder_pid=$!
  pulse_pids+=("$recorder_pid")
  wait_for 30 bigger_than "$recording" 4410 || fail "the recording did not start"
}

stop_recording() {
  sleep 0.3  # the last samples still on their way
  kill "$recorder_pid"
  wait "$recorder_pid" 2>/dev/null || true
}

bigger_than() { test "$(stat -c %s "$1")" -gt "$2"; }

# Compares two sums of decimal numbers with awk: `is 3.5 '<' "2 + 2"`.
is() { awk "BEGIN { exit !(($1) $2 ($3)) }"; }
# Prints the value of a sum of decimal numbers: `calc "1.5 - 0.5"`.
calc() { awk "BEGIN { print $1 }"; }

# A private X server; sets DISPLAY.
# start_x [WxH]: a private X server, 1024 x 768 unless told; its pid in x_pid.
start_x() {
  Xvfb -displayfd 4 -screen 0 "${1:-1024x768}x24" -nolisten tcp 4>"$pulse_dir/display" 2>>"$pulse_dir/x.log" &
  x_pid=$!
  pulse_pids+=("$x_pid")
  wait_for 30 bigger_than "$pulse_dir/display" 0 || fail "Xvfb did not start (see $pulse_dir/x.log)"
  export DISPLAY=:$(cat "$pulse_dir/display")
}

# Starts the calculator and waits for its window: sets window, win_x, win_y.
# start_calculator CALCULATOR [ARGUMENT...]
start_calculator() {
  "$@" 2>>"$pulse_dir/calculator.log" &
  calculator_pid=$!
  pulse_pids+=("$calculator_pid")
  await_window --pid "$calculator_pid"
}

# Waits for the calculator's window, the first visible one that
# `xdotool search` finds with the arguments given: sets window, win_x, win_y.
await_window() {
  wait_for 30 xdotool search --onlyvisible "$@" ||
    fail "the calculator's window did not appear (see $pulse_dir/calculator.log)"
  window=$(xdotool search --onlyvisible "$@" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^[XY]=')"
  win_x=$X win_y=$Y
}

stop_calculator() {
  kill "$calculator_pid" 2>/dev/null || true
  wait "$calculator_pid" 2>/dev/null || true
}

# Where the keys are, in window coordinates: the middle of each painted key.
declare -A key_at=(
  [1]="166 196" [2]="238 196" [3]="312 196" [plus]="385 196"
  [4]="166 245" [5]="238 245" [6]="312 245" [minus]="385 245"
  [7]="166 296" [8]="238 296" [9]="312 295" [times]="385 295"
  [clear]="164 345" [0]="238 345" [equals]="312 345" [divide]="385 345"
  [figure]="52 250" [exit]="414 50"
)

# A left click on a key of the face, as a user's mouse gives it. Where the
# pointer already is on the key it is not moved: xdotool's --sync would wait
# 15 s for a move that never comes. Two clicks of one key closer than the
# double-click time are a double click, as a user's are.
click() {
  local xy=(${key_at[$1]}) x y
  x=$((win_x + xy[0])) y=$((win_y + xy[1]))
  if [[ $(xdotool getmouselocation --shell | head -2 | tr '\n' ' ') == "X=$x Y=$y " ]]; then
    xdotool click 1
  else
    xdotool mousemove --sync "$x" "$y" click 1
  fi
}

# The display window of the face, as a picture, once it has stopped changing.
shoot_display() {
  local tries=20
  import -window root -crop 292x102+$((win_x + 131))+$((win_y + 55)) +repage "$1"
  while ((tries-- > 0)); do
    sleep 0.2
    import -window root -crop 292x102+$((win_x + 131))+$((win_y + 55)) +repage "$1.next.png"
    if compare -metric AE "$1" "$1.next.png" null: 2>/dev/null; then
      rm -f "$1.next.png"
      return
    fi
    mv "$1.next.png" "$1"
  done
}
