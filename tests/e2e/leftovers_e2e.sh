#!/usr/bin/env bash
# What the calculator leaves behind and what it picks up, on a real X server
# with a window manager, outside any desktop session (no session bus):
#  - started from a folder holding a library named as one it opens at the
#    first click, it never loads that library;
#  - no process it started outlives it, whether it ends through the Exit word
#    or through the window manager's close.
#   leftovers_e2e.sh NIMBREL PLANTED_LIBRARY
set -euo pipefail
source "$(dirname "$0")/../../tools/ui/xsession.sh"
nimbrel=$1
planted=$2
begin_session

fail() { echo "FAIL: $*" >&2; exit 1; }

# Processes whose environment carries the run's tag: the calculator and
# whatever it started, however far they have detached.
tagged() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    if grep -qsF -z "NIMBREL_LEFTOVERS_TAG=$1" "$environ"; then
      pid=${environ#/proc/}; pid=${pid%/environ}
      echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    fi
  done
}

start_xvfb "$work" || fail "no X server"
HOME=$work openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_for 30 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start: $(cat "$work/openbox.log")"
sleep 1  # openbox names itself before it is ready to map windows

mkdir "$work/folder" "$work/run"
chmod 700 "$work/run"
cp "$planted" "$work/folder/libpulse.so.0"

# $1: a tag; $2: how the calculator is ended (exit-word or wm-close).
run_once() {
  local tag=$1 how=$2 window status
  (cd "$work/folder" &&
    exec env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/run" HOME="$work" \
      PULSE_SERVER="unix:$work/no-sound-server" NIMBREL_LEFTOVERS_TAG="$tag" \
      "$nimbrel" 2>"$work/app-$tag.log") &
  app_pid=$!
  # Its own window, found by its process: the last run's may linger on the server.
  wait_for 30 xdotool search --onlyvisible --pid "$app_pid" --name '^Nimbrel [0-9.]*$' || true
  window=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Nimbrel [0-9.]*$' | head -1)
  [[ -n $window ]] || fail "no window appeared: $(cat "$work/app-$tag.log"; xwininfo -root -tree | grep -i nimbrel)"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  # The first clip opens the sound server's client library.
  click_key 7
  case $how in
    exit-word) xdotool mousemove $((256 + 410)) $((140 + 45)) click 1 ;;  # the Exit word
    wm-close) xdotool windowactivate --sync "$window" key alt+F4 ;;
  esac
  wait_app_end 10 || fail "$how: the calculator is still running"
  ((app_status == 0)) || fail "$how: exit status $app_status: $(cat "$work/app-$tag.log")"
  sleep 1  # anything it started has had time to settle
  local left
  left=$(tagged "$tag")
  [[ -z $left ]] || fail "$how: still running after the calculator ended:
$left"
  echo "ok: $how ends the calculator and leaves no process behind"
}

run_once "exit-$$" exit-word
run_once "close-$$" wm-close

[[ ! -e $work/folder/planted-library-was-loaded ]] || fail "the library planted in the current folder was loaded"
echo "ok: the library planted in the current folder was never loaded"
