#!/usr/bin/env bash
# Runs the calculator on a private Xvfb server, clicks the keys given (if any)
# and writes a screenshot of the window.
#   tools/ui/screenshot.sh OUT.png [KEY ...]     keys: 0-9 + - x / = c(lear)
#   e.g. tools/ui/screenshot.sh /tmp/nimbrel.png 1 2 + 3 =
# Uses build/bin/nimbrel, or the program named by NIMBREL.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"

(($# >= 1)) || { echo "usage: $0 OUT.png [KEY ...]" >&2; exit 2; }
out=$1; shift
nimbrel=${NIMBREL:-$here/../../build/bin/nimbrel}
[[ -x $nimbrel ]] || { echo "$0: no program at $nimbrel; build it first (./run.sh or cmake --build build)" >&2; exit 1; }
for tool in Xvfb xdotool import; do
  command -v $tool >/dev/null || { echo "$0: $tool is missing; run tools/setup.sh test" >&2; exit 1; }
done

work=$(mktemp -d)
XVFB_PID= app_pid=
trap '[[ -n $app_pid ]] && kill $app_pid 2>/dev/null; [[ -n $XVFB_PID ]] && kill $XVFB_PID 2>/dev/null; rm -rf "$work"' EXIT

start_xvfb "$work"
"$nimbrel" 2>"$work/app.log" &
app_pid=$!
window=$(nimbrel_window) || { echo "$0: no window appeared: $(cat "$work/app.log")" >&2; exit 1; }
for key in "$@"; do click_key "$key"; done
xdotool mousemove 0 0  # no pointer over the face
sleep 0.5
import -window "$window" "$out"
echo "$out"
