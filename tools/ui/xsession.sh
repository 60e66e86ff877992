# Shell helpers for running the calculator on a private Xvfb server; sourced
# by tools/ui/screenshot.sh, the end-to-end and package tests and the start-up
# benchmark.
# Everything started here is stopped by its process id.

# Polls a command for up to $1 seconds.
wait_for() {
  local seconds=$1; shift
  local i
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# A scratch folder, $work, for a script that runs the calculator on an X
# server of its own; when the script ends, the calculator ($app_pid), the
# clipboard's owner ($clip_pid), a window manager ($wm_pid) and the X server
# ($XVFB_PID) are stopped, those that run, and the folder goes.
begin_session() {
  work=$(mktemp -d)
  XVFB_PID= wm_pid= app_pid= clip_pid=
  trap end_session EXIT
}

end_session() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n $clip_pid ]] && kill "$clip_pid" 2>/dev/null || true
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}

# Waits up to $1 seconds for the calculator ($app_pid) to end; then sets
# app_status to its exit status and clears app_pid. Fails while it still runs.
wait_app_end() {
  local i
  for ((i = 0; i < $1 * 10; i++)); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then return 1; fi
  app_status=0
  wait "$app_pid" || app_status=$?
  app_pid=
}

# Starts Xvfb on a free display; sets XVFB_PID and exports DISPLAY.
# $1: a scratch folder; $2: the screen, 1024x768x24 unless given.
start_xvfb() {
  local work=$1 screen=${2:-1024x768x24}
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  XVFB_PID=$!
  if ! wait_for 30 test -s "$work/display"; then
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=:$(head -1 "$work/display")
}

# Puts the text $1 on the X clipboard, as another program's copy does: an
# xclip of the session's own ($clip_pid) owns it and answers whoever asks,
# in place of the one before. Waits until the clipboard gives it back.
own_clipboard() {
  command -v xclip >/dev/null || { echo "own_clipboard: xclip is needed (tools/setup.sh test)" >&2; return 1; }
  [[ -n $clip_pid ]] && kill "$clip_pid" 2>/dev/null || true
  printf '%s' "$1" | xclip -quiet -selection clipboard -in >/dev/null 2>&1 &
  clip_pid=$!
  wait_for 10 clipboard_holds "$1"
}
clipboard_holds() { [[ $(xclip -selection clipboard -out 2>/dev/null) == "$1" ]]; }

# The window id of the calculator, once it is mapped (up to 30 s).
nimbrel_window() {
  wait_for 30 xdotool search --onlyvisible --name '^Nimbrel [0-9.]*$' || return 1
  xdotool search --onlyvisible --name '^Nimbrel [0-9.]*$' | head -1
}

# Clicks a key of the window at 256,140 by its legend: 0-9 + - x / = c
# (c is the clear key), at the centre of the painted key.
click_key() {
  local at
  case $1 in
    1) at="166 196" ;; 2) at="238 196" ;; 3) at="312 196" ;; +) at="385 196" ;;
    4) at="166 245" ;; 5) at="238 245" ;; 6) at="312 245" ;; -) at="385 245" ;;
    7) at="166 296" ;; 8) at="238 296" ;; 9) at="312 295" ;; x) at="385 295" ;;
    c) at="165 346" ;; 0) at="238 345" ;; =) at="312 345" ;; /) at="385 345" ;;
    *) echo "click_key: no key '$1' (keys: 0-9 + - x / = c)" >&2; return 1 ;;
  esac
  local x y
  read -r x y <<<"$at"
  xdotool mousemove $((256 + x)) $((140 + y)) click 1
  sleep 0.3  # well apart, so two clicks on one key are not a double click
}
