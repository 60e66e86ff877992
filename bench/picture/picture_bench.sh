#!/usr/bin/env bash
# The Windows edition's picture and painting at each scale, under Wine in a
# prefix made for the run and removed after it; it paints into memory, so no
# display is needed.
#   bench/picture/picture_bench.sh [WINDOWS_BIN] [RUNS]   (default build/windows/bin, 20)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../build/windows/bin}
source "$here/../../tests/wine/wine_lib.sh"
WINEPREFIX=$(make_prefix)
export WINEPREFIX
trap 'remove_prefix "$WINEPREFIX"' EXIT
env -u DISPLAY wine "$bin/picture_bench_windows.exe" "${2:-20}"
