#!/usr/bin/env bash
# Nimbrel.exe is one self-contained program that no DLL beside it can
# hijack: it may import only Windows' KnownDLLs, which the loader always
# takes from the system folder, never from the program's folder first. So
# never the compiler's runtime (libstdc++, libgcc, winpthread, libssp), which
# a user's machine does not have, nor a system DLL outside that list
# (winmm.dll, comctl32.dll, version.dll, uxtheme.dll...): the program loads
# such a DLL itself from the system folder (win32_system/system_library.h).
#   imports_test.sh OBJDUMP NIMBREL_EXE
set -euo pipefail
(($# == 2)) || { echo "usage: imports_test.sh OBJDUMP NIMBREL_EXE" >&2; exit 2; }
objdump=$1 exe=$2
[[ -f $exe ]] || { echo "imports_test.sh: no $exe" >&2; exit 2; }

# HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs on
# Windows 10 and 11, and ntdll, which every process has before anything else.
declare -A known_dll
for dll in advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32 msctf msvcrt \
  normaliz nsi ntdll ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32 shlwapi user32 wldap32 ws2_32; do
  known_dll[$dll.dll]=1
done
imports=$("$objdump" -p "$exe" | awk '/DLL Name:/ { print tolower($3) }')
[[ -n $imports ]] || { echo "FAIL: no imports found in $exe: is it a Windows program?" >&2; exit 1; }
status=0
for dll in $imports; do
  [[ -n ${known_dll[$dll]:-} ]] ||
    { echo "FAIL: $exe imports $dll, which is not one of Windows' KnownDLLs" >&2; status=1; }
done
((status == 0)) && echo "ok: $(basename "$exe") imports only KnownDLLs: ${imports//$'\n'/ }"
exit $status
