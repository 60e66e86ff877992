#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says.
#   tools/check_format.sh          list the files that differ, fail if any
#   tools/check_format.sh --fix    reformat them in place
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run --Werror)
[[ ${1:-} == --fix ]] && mode=(-i)
command -v clang-format >/dev/null || { echo "check_format: clang-format is needed (tools/setup.sh test)" >&2; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # A file deleted since the last commit is still in the index: skip it.
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
    while IFS= read -r file; do [[ -e $file ]] && echo "$file"; done)
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
((${#files[@]})) || { echo "check_format: no C++ files found" >&2; exit 1; }
if clang-format "${mode[@]}" "${files[@]}"; then
  echo "check_format: ${#files[@]} files as .clang-format says"
else
  echo "check_format: run tools/check_format.sh --fix" >&2
  exit 1
fi
