#!/usr/bin/env bash
# The Windows edition's picture and painting at each scale, under Wine in a
# prefix made for the run and removed after it, on a private X server.
#   bench/picture/picture_bench.sh [WINDOWS_BIN] [RUNS]   (default build/windows/bin, 20)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../build/windows/bin}
source "$here/../../tests/wine/wine_lib.sh"
WINEPREFIX=$(make_prefix)
export WINEPREFIX
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$WINEPREFIX/display" 2>/dev/null &
x_pid=$!
trap 'wineserver -k 2>/dev/null || true; kill $x_pid 2>/dev/null || true; remove_prefix "$WINEPREFIX"' EXIT
for _ in $(seq 100); do [[ -s $WINEPREFIX/display ]] && break; sleep 0.1; done
DISPLAY=:$(cat "$WINEPREFIX/display") wine "$bin/picture_bench_windows.exe" "${2:-20}"
