#!/usr/bin/env bash
# Nimbrel.exe as the linker left it: the image flags Windows reads before the
# program runs, and the stack protector built in.
#  - DllCharacteristics: dynamic base (0x40) with a relocation table to move
#    the image by, high-entropy VA (0x20), NX compatible (0x100) and
#    terminal-server aware (0x8000);
#  - the stack protector's runtime linked in: the program is stripped, but
#    libssp's __stack_chk_fail, present only when some frame checks its
#    canary, carries its message; and no libssp-0.dll is imported (the
#    imports test refuses any DLL of the compiler's).
#   hardening_test.sh OBJDUMP NIMBREL_EXE
set -euo pipefail
(($# == 2)) || { echo "usage: hardening_test.sh OBJDUMP NIMBREL_EXE" >&2; exit 2; }
objdump=$1 exe=$2
[[ -f $exe ]] || { echo "hardening_test.sh: no $exe" >&2; exit 2; }

headers=$("$objdump" -p "$exe")
value=$(awk '$1 == "DllCharacteristics" { print $2 }' <<<"$headers")
[[ $value =~ ^[0-9a-fA-F]+$ ]] || { echo "FAIL: no DllCharacteristics in $exe: is it a Windows program?" >&2; exit 1; }
flags=$((16#$value))
status=0
for named in 0x40:dynamic-base 0x20:high-entropy-VA 0x100:NX-compatible 0x8000:terminal-server-aware; do
  bit=${named%%:*} name=${named#*:}
  ((flags & bit)) || { echo "FAIL: DllCharacteristics 0x$value lacks $name ($bit)" >&2; status=1; }
done
# Without relocations a dynamic base is a flag the loader cannot act on.
relocations=$(awk '/^Entry 5 .*Base Relocation Directory/ { print $4 }' <<<"$headers")
[[ -n $relocations && $((16#$relocations)) -gt 0 ]] ||
  { echo "FAIL: $exe has no relocation table, so ASLR cannot move it" >&2; status=1; }
grep -qaF '*** stack smashing detected ***' "$exe" ||
  { echo "FAIL: $exe has no stack protector (no __stack_chk_fail linked in)" >&2; status=1; }
grep -qi 'DLL Name: libssp' <<<"$headers" && { echo "FAIL: $exe imports libssp's DLL" >&2; status=1; }
((status == 0)) && echo "ok: DllCharacteristics 0x$value (dynamic base with relocations, high-entropy VA, NX," \
  "terminal-server aware); the stack protector linked in statically"
exit $status
