#!/usr/bin/env bash
# Sets up, builds and runs every test of Nimbrel.
set -euo pipefail
cd "$(dirname "$0")"
preset=default
[[ ${CI:-} == true ]] && preset=ci
NIMBREL_PRESET=$preset tools/setup.sh test
ctest --preset "$preset" "$@"
