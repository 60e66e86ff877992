#!/usr/bin/env bash
# Nimbrel.exe's command line under Wine, answered as the Linux edition
# answers it:
#  - with its output and errors redirected to files: --version, --help, an
#    unknown argument and their mixtures give the very bytes and exit status
#    of the Linux program given the same arguments; a full disk is status 1;
#  - started from a console program's console without any standard handle,
#    as a command prompt starts a windowed program: it attaches to that
#    console and the answer shows there (command_line_parent.exe reads it);
#  - started with no console at all, as Explorer starts it: the answer shows
#    in a message box captioned Nimbrel.
#   command_line_test.sh WINDOWS_BIN PREFIX_RECORD LINUX_NIMBREL
# WINDOWS_BIN holds Nimbrel.exe and command_line_parent.exe; PREFIX_RECORD
# names the Wine prefix that wine_prefix.sh made ("-" makes one for this run
# alone).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../sound/pulse_lib.sh"
source "$here/wine_lib.sh"

(($# == 3)) || { echo "usage: command_line_test.sh WINDOWS_BIN PREFIX_RECORD LINUX_NIMBREL" >&2; exit 2; }
bin=$1 record=$2 linux_nimbrel=$3
need_files "$bin/Nimbrel.exe" "$bin/command_line_parent.exe" "$linux_nimbrel"
need_tools wine wineserver winepath pulseaudio pactl Xvfb
# The message boxes need a display.
start_wine_session "$record"
work=$pulse_dir
status=0

echo "-- redirected to files, beside the Linux edition"
# Each row: the arguments, as one shell word each.
rows=(
  "--version"
  "--help"
  "--version --help"
  "--read-results --version"
  "--foo"
  "--version extra"
  "-h"
  "--version=1"
)
for row in "${rows[@]}"; do
  read -r -a arguments <<<"$row"
  for edition in linux windows; do
    got=0
    if [[ $edition == linux ]]; then
      env -u DISPLAY "$linux_nimbrel" "${arguments[@]}" </dev/null >"$work/$edition.out" 2>"$work/$edition.err" || got=$?
    else
      wine "$bin/Nimbrel.exe" "${arguments[@]}" </dev/null >"$work/$edition.out" 2>"$work/$edition.err" || got=$?
    fi
    echo "$got" >"$work/$edition.status"
  done
  same=1
  for part in out err status; do
    cmp -s "$work/linux.$part" "$work/windows.$part" || same=0
  done
  if ((same)); then
    echo "ok   $row: exit $(cat "$work/windows.status"), the same output as on Linux"
  else
    printf 'FAIL %s\n--- Linux (exit %s)\nstdout: %s\nstderr: %s\n--- Windows (exit %s)\nstdout: %s\nstderr: %s\n' "$row" \
      "$(cat "$work/linux.status")" "$(cat "$work/linux.out")" "$(cat "$work/linux.err")" \
      "$(cat "$work/windows.status")" "$(cat "$work/windows.out")" "$(cat "$work/windows.err")"
    status=1
  fi
done

got=0
err=$(wine "$bin/Nimbrel.exe" --version 2>&1 >/dev/full) || got=$?
if [[ $got == 1 && $err == "nimbrel: cannot write the output: "?* ]]; then
  echo "ok   a full disk: exit 1, \"$err\""
else
  echo "FAIL a full disk: exit $got, stderr: $err"
  status=1
fi

# Expects what command_line_parent.exe reports for a place and arguments.
parent() {
  local place=$1 want=$2 got
  shift 2
  got=$(wine "$bin/command_line_parent.exe" "$place" "$nimbrel_exe" "$@" </dev/null 2>&1) || true
  if [[ $got == "$want" ]]; then
    echo "ok   $place $*: $(tail -1 <<<"$got")"
  else
    printf 'FAIL %s %s\n--- expected\n%s\n--- got\n%s\n' "$place" "$*" "$want" "$got"
    status=1
  fi
}
nimbrel_exe=$(winepath -w "$bin/Nimbrel.exe")
version=$("$linux_nimbrel" --version)
usage=$("$linux_nimbrel" --help)
refused="nimbrel: unknown argument '--foo' (try --help)"

echo "-- from a console, with no standard handles"
parent console "$version"$'\n'"status 0" --version
parent console "$usage"$'\n'"status 0" --help
parent console "$refused"$'\n'"status 2" --foo

echo "-- from no console at all"
parent none "caption Nimbrel"$'\n'"text $version"$'\n'"status 0" --version
# The box wraps lines itself: the usage's lines that continue a sentence (they
# start in lower case) are joined to the line before.
usage_box=$(awk 'NR > 1 { printf (/^[a-z]/ && previous != "") ? " " : "\n" } { printf "%s", $0; previous = $0 }' \
  <<<"$usage")
[[ $usage_box == *"Escape or Delete clears; R reads"* ]] || { echo "FAIL the usage's lines are not joined as expected"; status=1; }
parent none "caption Nimbrel"$'\n'"text $usage_box"$'\n'"status 0" --help
parent none "caption Nimbrel"$'\n'"text $refused"$'\n'"status 2" --foo
exit $status
