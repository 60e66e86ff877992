#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix that wine_prefix.sh setup
# recorded, and exits with the program's status.
#   wine_run.sh RECORD PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/wine_lib.sh"
(($# >= 2)) || { echo "usage: wine_run.sh RECORD PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }
WINEPREFIX=$(recorded_prefix "$1")
export WINEPREFIX
[[ -f $2 ]] || { echo "wine_run.sh: no program $2" >&2; exit 2; }
exec wine "${@:2}"
