# Shared by the scripts that play clips through a real PulseAudio server: a
# private server on a null sink, recordings of its monitor, and clean-up of
# exactly the processes started here, by their ids. Source it, then call
# pulse_setup once.

pulse_pids=()

pulse_setup() {
  pulse_dir=$(mktemp -d /tmp/nimbrel-sound.XXXXXX)
  mkdir -p "$pulse_dir/run/pulse" "$pulse_dir/home"
  # A server and clients of their own, away from any desktop session.
  export XDG_RUNTIME_DIR=$pulse_dir/run PULSE_RUNTIME_PATH=$pulse_dir/run/pulse
  export HOME=$pulse_dir/home PULSE_STATE_PATH=$pulse_dir/state
  export PULSE_SERVER=unix:$pulse_dir/native
  unset PULSE_SINK PULSE_SOURCE
  trap pulse_cleanup EXIT
}

pulse_cleanup() {
  local pid
  for pid in "${pulse_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pulse_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [[ -n ${KEEP_SOUND_DIR:-} ]] || rm -rf "$pulse_dir"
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

start_server() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=no --use-pid-file=no \
    --disallow-module-loading --log-target=stderr \
    --load="module-null-sink sink_name=nimbrel_test" \
    --load="module-native-protocol-unix socket=$pulse_dir/native auth-anonymous=1" \
    2>>"$pulse_dir/server.log" &
  server_pid=$!
  pulse_pids+=("$server_pid")
  wait_for 30 pactl info || fail "the PulseAudio server did not come up (see $pulse_dir/server.log)"
}

stop_server() {
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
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
