#!/usr/bin/env bash
# A megabyte of digits, sums and garbage pasted with Ctrl+V into both
# editions' real windows: the Qt one on the offscreen platform, the Windows
# one under Wine in a prefix made for the run and removed after it. Prints,
# for each, how long the window was busy and when it answered again.
#   bench/paste/paste_bench.sh [BUILD]     (default build/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
source "$here/../../tests/wine/wine_lib.sh"

echo "== Qt edition (offscreen)"
"$build/bin/paste_bench_qt"

echo "== Windows edition (Wine)"
WINEPREFIX=$(make_prefix)
export WINEPREFIX
# Wine draws its windows on an X server: a private one.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$WINEPREFIX/display" 2>/dev/null &
x_pid=$!
trap 'wineserver -k 2>/dev/null || true; kill $x_pid 2>/dev/null || true; remove_prefix "$WINEPREFIX"' EXIT
for _ in $(seq 100); do [[ -s $WINEPREFIX/display ]] && break; sleep 0.1; done
DISPLAY=:$(cat "$WINEPREFIX/display") wine "$build/windows/bin/paste_bench_windows.exe"
