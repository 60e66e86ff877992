# Shell helpers for running the Windows edition under Wine; sourced by the
# scripts of tests/wine. A prefix of the tests' own, in a scratch folder, made
# fresh and removed afterwards; its wineserver is stopped through that prefix
# alone, never by name, since other people's prefixes live on this machine.

# 64-bit only; no dialogs offering to install Mono or Gecko (the calculator
# needs neither); no menu entries or file associations written into the
# user's desktop for the prefix; no debugger that a crashing program would
# wait on, with a dialog no one closes; no debugging chatter in the logs.
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d"

# Stops the test script with status 2 unless every file named is there.
need_files() {
  local file
  for file; do
    [[ -f $file ]] || { echo "$(basename "$0"): no $file" >&2; exit 2; }
  done
}

# Makes and boots a fresh prefix in a new scratch folder; prints the folder.
# Its wineserver stays up for 30 s after the last program in it ends, so the
# tests that follow do not each pay for starting it, and a run that is cut
# short leaves nothing running for long.
make_prefix() {
  local prefix
  prefix=$(mktemp -d /tmp/nimbrel-wine.XXXXXX)
  # Wine refuses a prefix that other users can write to.
  chmod 700 "$prefix"
  # Without a display wineboot shows no progress window.
  if ! env -u DISPLAY WINEPREFIX="$prefix" wineboot -i </dev/null >"$prefix.log" 2>&1; then
    echo "wineboot could not make a prefix in $prefix: $(tail -5 "$prefix.log")" >&2
    remove_prefix "$prefix"
    return 1
  fi
  rm -f "$prefix.log"
  # The desktop that wineboot started has no display: a program that shows a
  # window later needs one made on its own X server. The system's services
  # are started again by a program with no window, and with no output a test
  # runner would wait on: they keep the descriptors they are started with.
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -w
  WINEPREFIX=$prefix wineserver -p30 </dev/null >/dev/null 2>&1
  WINEPREFIX=$prefix wine hostname </dev/null >/dev/null 2>&1
  echo "$prefix"
}

# Stops every program of the prefix and its wineserver, then removes it. Only
# ever called on a prefix that make_prefix made.
remove_prefix() {
  local prefix=$1
  [[ $prefix == /tmp/nimbrel-wine.* && -d $prefix ]] || return 0
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
  rm -rf "$prefix" "$prefix.log"
}

# Sets and exports WINEPREFIX: the prefix named in a record file written by
# wine_prefix.sh setup, or with "-" a fresh one for this test alone, which it
# removes (own_prefix names it then, and is empty otherwise).
use_prefix() {
  own_prefix=
  if [[ $1 == - ]]; then
    WINEPREFIX=$(make_prefix)
    own_prefix=$WINEPREFIX
  else
    WINEPREFIX=$(recorded_prefix "$1")
  fi
  export WINEPREFIX
}

# The prefix named in a record file written by wine_prefix.sh setup.
recorded_prefix() {
  local record=$1 prefix
  [[ -f $record ]] || { echo "no Wine prefix recorded in $record (run the windows_prefix test first)" >&2; return 1; }
  prefix=$(cat "$record")
  [[ -d $prefix/drive_c ]] || { echo "the recorded Wine prefix $prefix is not there" >&2; return 1; }
  echo "$prefix"
}

# For a test that runs Windows programs on a private X server and sound
# server (pulse_lib.sh sourced first): the prefix that `record` names, or
# one of the test's own for "-", then the X server and the sound server.
# When the script exits, every program in the prefix is stopped (the desktop
# process holding the X server among them), a prefix of the test's own is
# removed, and the servers are stopped.
start_wine_session() {
  use_prefix "$1"
  pulse_setup
  trap finish_wine_session EXIT
  # No session bus: nothing started here may launch one of its own that
  # outlives the test.
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$pulse_dir/no-session-bus
  start_x
  start_server
  # Whatever earlier tests left running in the prefix ran without this X
  # server: the prefix's desktop must be made anew on it.
  wineserver -k 2>/dev/null || true
  wineserver -w
}

finish_wine_session() {
  local status=$?
  set +e
  wineserver -k 2>/dev/null || true
  [[ -n $own_prefix ]] && remove_prefix "$own_prefix"
  (exit $status)
  pulse_cleanup
}
