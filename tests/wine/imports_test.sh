#!/usr/bin/env bash
# Nimbrel.exe is one self-contained program: it may import only DLLs that
# every Windows has in its system folder, never the compiler's runtime
# (libstdc++, libgcc, winpthread), which a user's machine does not have.
#   imports_test.sh OBJDUMP NIMBREL_EXE
set -euo pipefail
(($# == 2)) || { echo "usage: imports_test.sh OBJDUMP NIMBREL_EXE" >&2; exit 2; }
objdump=$1 exe=$2
[[ -f $exe ]] || { echo "imports_test.sh: no $exe" >&2; exit 2; }

declare -A system_dll
for dll in advapi32 comctl32 comdlg32 gdi32 imm32 kernel32 msvcrt ntdll ole32 oleaut32 shell32 shlwapi user32 \
  uxtheme version winmm ws2_32; do
  system_dll[$dll.dll]=1
done
imports=$("$objdump" -p "$exe" | awk '/DLL Name:/ { print tolower($3) }')
[[ -n $imports ]] || { echo "FAIL: no imports found in $exe: is it a Windows program?" >&2; exit 1; }
status=0
for dll in $imports; do
  [[ -n ${system_dll[$dll]:-} ]] || { echo "FAIL: $exe imports $dll, which is not one of Windows' own DLLs" >&2; status=1; }
done
((status == 0)) && echo "ok: $(basename "$exe") imports only ${imports//$'\n'/ }"
exit $status
