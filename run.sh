#!/usr/bin/env bash
# Sets up, builds and starts the calculator; arguments go to it (--read-results).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh run
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run.sh: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "run.sh: start it from a desktop session, or see README.md for running it under Xvfb." >&2
  exit 1
fi
exec build/bin/nimbrel "$@"
