#!/usr/bin/env bash
# The calculator to a screen reader, on a real X server with a window manager
# and a private session bus carrying the accessibility bus: access_check.py
# walks it over AT-SPI, presses keys through their action and at the
# keyboard, and listens for the text events the display sends (what Orca
# speaks of them is orca_e2e.sh's to check); the Exit button then
# ends the program with status 0.
#   access_e2e.sh NIMBREL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/ui/xsession.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Second stage, run by dbus-run-session on its own session bus, which ends
# with this stage: the accessibility bus, the calculator and the check.
if [[ ${1:-} == --on-session-bus ]]; then
  nimbrel=$2 work=$3
  bus_pid= app_pid=
  stop_session() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null || true
  }
  trap stop_session EXIT
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
  bus_pid=$!
  # Asked whether the name has an owner, the session bus starts no launcher
  # of its own.
  bus_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
  }
  wait_for 30 bus_up || fail "the accessibility bus did not start: $(cat "$work/bus.log")"
  # Outside a desktop nothing switches accessibility on; a screen reader
  # would. English names: the C locale has no translation.
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=C.UTF-8 LC_ALL= LANGUAGE= \
    PULSE_SERVER="unix:$work/no-sound-server" "$nimbrel" 2>"$work/app.log" &
  app_pid=$!
  window=$(nimbrel_window) || fail "no window appeared: $(cat "$work/app.log")"
  /usr/bin/python3 "$here/access_check.py" "$window" || fail "AT-SPI check (calculator said: $(cat "$work/app.log"))"
  wait_app_end 10 || fail "the Exit button did not end the program"
  ((app_status == 0)) || fail "exit status $app_status: $(cat "$work/app.log")"
  echo "ok: the Exit button ends the program with status 0"
  exit 0
fi

nimbrel=$1
begin_session

start_xvfb "$work" || fail "no X server"
HOME=$work openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_for 30 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start: $(cat "$work/openbox.log")"
sleep 1  # openbox names itself before it is ready to map windows

# The accessibility bus and whatever it starts leave with the session bus.
HOME=$work dbus-run-session -- "$0" --on-session-bus "$nimbrel" "$work"
