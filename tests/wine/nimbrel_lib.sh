# Shell helpers for the scripts that drive Nimbrel.exe under Wine on a
# private X server (wine_e2e.sh, msaa_e2e.sh). Source it after pulse_lib.sh
# and wine_lib.sh; `bin` names the folder of Nimbrel.exe and its probes.

# The user's locale, for every Windows program started: Wine keeps the
# locale's settings in the prefix's registry, where a program started under
# another locale would change them under the calculator's feet.
user_locale=()
# More of the environment, for Nimbrel.exe alone.
nimbrel_env=()
probe() { env "${user_locale[@]}" wine "$bin/nimbrel_probe.exe" "$@"; }

# Starts Nimbrel.exe (or the copy $1, with the arguments after it) and waits
# for its window: sets nimbrel_pid, win_x, win_y.
start_nimbrel() {
  env "${user_locale[@]}" "${nimbrel_env[@]}" wine "${1:-$bin/Nimbrel.exe}" "${@:2}" >>"$pulse_dir/nimbrel.log" 2>&1 &
  nimbrel_pid=$!
  pulse_pids+=("$nimbrel_pid")
  probe window >"$pulse_dir/window" || fail "no window appeared (see $pulse_dir/nimbrel.log)"
  read -r _ win_x win_y _ < <(grep '^rect ' "$pulse_dir/window")
}

# Waits for Nimbrel.exe to end and checks its exit status.
ends_with_zero() {
  wait_for 30 bash -c "! kill -0 $nimbrel_pid 2>/dev/null" || fail "$1 did not end the program"
  local status=0
  wait "$nimbrel_pid" || status=$?
  ((status == 0)) || fail "$1 ended the program with status $status"
  echo "ok: $1 ends the program with status 0"
}
