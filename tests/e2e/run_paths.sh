#!/usr/bin/env bash
# Fails when an executable or library in the given folders carries a run path
# (RPATH or RUNPATH) with an empty entry, which the loader takes as the
# current folder, or a relative one, which it takes from the current folder.
# With --none, any run path at all fails: an installed program finds its
# libraries where the system keeps them.
#   run_paths.sh [--none] DIR...
set -euo pipefail
none=false
if [[ ${1:-} == --none ]]; then none=true; shift; fi
status=0 checked=0
while IFS= read -r -d '' file; do
  [[ $(head -c 4 "$file" | od -An -tx1 | tr -d ' \n') == 7f454c46 ]] || continue  # ELF only
  checked=$((checked + 1))
  paths=$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
  [[ -z $paths ]] && continue
  if $none; then
    echo "FAIL: $file has a run path: $paths"; status=1; continue
  fi
  # Each entry, empty ones included: "a::b" has three.
  rest=$paths
  while :; do
    entry=${rest%%:*}
    if [[ -z $entry ]]; then
      echo "FAIL: $file: an empty run-path entry (the current folder) in [$paths]"; status=1
    elif [[ $entry != /* && $entry != '$ORIGIN'* ]]; then
      echo "FAIL: $file: a relative run-path entry '$entry' in [$paths]"; status=1
    fi
    [[ $rest == *:* ]] || break
    rest=${rest#*:}
  done
done < <(find "$@" -type f -perm -u+x -print0)
((checked > 0)) || { echo "FAIL: no executable found in $*"; exit 1; }
((status == 0)) && echo "ok: $checked binaries, no run path searches the current or a relative folder"
exit $status
