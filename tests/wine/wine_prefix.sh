#!/usr/bin/env bash
# The Wine prefix that the windows tests share: `setup RECORD` makes a fresh
# one and writes its folder into RECORD; `cleanup RECORD` stops its programs
# and removes it. A prefix left behind by a run that was cut short is removed
# by the next setup.
#   wine_prefix.sh setup|cleanup RECORD
set -euo pipefail
source "$(dirname "$0")/wine_lib.sh"
(($# == 2)) && [[ $1 == setup || $1 == cleanup ]] || { echo "usage: wine_prefix.sh setup|cleanup RECORD" >&2; exit 2; }
action=$1 record=$2

if [[ -f $record ]]; then
  remove_prefix "$(cat "$record")"
  rm -f "$record"
fi
if [[ $action == setup ]]; then
  start=$(date +%s%N)
  prefix=$(make_prefix)
  echo "$prefix" >"$record"
  echo "Wine prefix $prefix booted in $((($(date +%s%N) - start) / 1000000)) ms"
fi
