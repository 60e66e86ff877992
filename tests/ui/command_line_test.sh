#!/usr/bin/env bash
# The real program asked for its version and usage, and given a wrong
# argument, with no display at all: what lands on standard output, on
# standard error, and the exit status.
#   command_line_test.sh NIMBREL "NAME VERSION"
set -uo pipefail
nimbrel=$1
version_line=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# name, expected stdout, expected stderr, expected status, then the arguments
check() {
  local name=$1 want_out=$2 want_err=$3 want_status=$4
  shift 4
  local got_status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$nimbrel" "$@" >"$work/out" 2>"$work/err" || got_status=$?
  local got_out got_err
  got_out=$(cat "$work/out")
  got_err=$(cat "$work/err")
  if [[ $got_out != "$want_out" || $got_err != "$want_err" || $got_status != "$want_status" ]]; then
    printf 'FAIL %s\n--- expected (exit %s)\nstdout: %s\nstderr: %s\n--- got (exit %s)\nstdout: %s\nstderr: %s\n' \
      "$name" "$want_status" "$want_out" "$want_err" "$got_status" "$got_out" "$got_err"
    status=1
  else
    printf 'ok   %s\n' "$name"
  fi
}

check version "$version_line" "" 0 --version
usage=$("$nimbrel" --help 2>/dev/null)
[[ $usage == "Usage: nimbrel [--read-results[=PACE]] [--numbers=WAY] [--voice=VOICE]"$'\n'* ]] || { echo "FAIL usage starts otherwise: $usage"; status=1; }
check help "$usage" "" 0 --help
check unknown "" "nimbrel: unknown argument '--foo' (try --help)" 2 --foo
check unknown-after-version "" "nimbrel: unknown argument 'extra' (try --help)" 2 --version extra

got_status=0
err=$("$nimbrel" --version 2>&1 >/dev/full) || got_status=$?
if [[ $got_status != 1 || $err != "nimbrel: cannot write the output: No space left on device" ]]; then
  echo "FAIL full-output: exit $got_status, stderr: $err"
  status=1
else
  echo "ok   full-output"
fi
exit $status
