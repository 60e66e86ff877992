#!/usr/bin/env bash
# Soaks the real calculator on a private Xvfb server and a private PulseAudio
# server (null sink): x_soak learns the face, then sends EVENTS random mouse,
# keyboard, menu, copy and paste events, checks the display against its model
# of the calculator, answers the error boxes, starts the program again
# whenever it ends, and kills the sound server (SIGKILL) every EVENTS/20
# events, bringing it back 1.5 s later. Prints a line per 10,000 events and a
# summary; the logs (the program's stderr, the sound server's) stay in the
# folder named at the end. A sanitized program (build-asan/bin/nimbrel) runs
# with the asan preset's settings.
#   bench/soak/x_soak.sh [EVENTS [PROGRAM]]
# PROGRAM defaults to build/bin/nimbrel; x_soak is looked for next to it
# (or set X_SOAK). SOAK_SEED picks another sequence of events; SOAK_ARGS adds
# options of x_soak (e.g. SOAK_ARGS="--exit-every 500").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
events=${1:-100000}
program=$(realpath "${2:-$here/../../build/bin/nimbrel}")
driver=${X_SOAK:-$(dirname "$program")/x_soak}
source "$here/../../tools/ui/xsession.sh"

for tool in Xvfb pulseaudio "$program" "$driver"; do
  command -v "$tool" >/dev/null || {
    echo "x_soak.sh: $tool is missing (tools/setup.sh test; build x_soak)" >&2
    exit 1
  }
done
((events >= 20)) || { echo "x_soak.sh: EVENTS must be 20 or more" >&2; exit 2; }

work=$(mktemp -d /tmp/nimbrel-soak.XXXXXX)
XVFB_PID= driver_pid=
stop() {
  # The driver stops the program and the sound server it started.
  if [[ -n $driver_pid ]]; then
    kill "$driver_pid" 2>/dev/null || true
    wait "$driver_pid" 2>/dev/null || true
  fi
  if [[ -n $XVFB_PID ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  echo "x_soak.sh: logs in $work"
}
trap stop EXIT
trap 'exit 130' INT TERM

start_xvfb "$work"

# A sound server and clients of their own, away from any desktop session, as
# the sound tests have them.
mkdir -p "$work/run/pulse" "$work/home"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run PULSE_RUNTIME_PATH=$work/run/pulse
export HOME=$work/home PULSE_STATE_PATH=$work/state
export PULSE_SERVER=unix:$work/native
unset PULSE_SINK PULSE_SOURCE

# The sanitizers' settings of the asan preset, for a sanitized build.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

status=0
# shellcheck disable=SC2086  # SOAK_ARGS holds several words
"$driver" --events "$events" --seed "${SOAK_SEED:-1}" --kill-every $((events / 20)) --restart-ms 1500 ${SOAK_ARGS:-} \
  --stderr "$work/program.log" --server-log "$work/server.log" --sound-socket "$work/native" "$program" -- \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=no --use-pid-file=no --log-target=stderr \
  --load="module-null-sink sink_name=nimbrel_soak" \
  --load="module-native-protocol-unix socket=$work/native auth-anonymous=1" &
driver_pid=$!
wait "$driver_pid" || status=$?
driver_pid=
exit "$status"
