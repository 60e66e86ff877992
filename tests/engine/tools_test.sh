#!/usr/bin/env bash
# Runs the developer tools on the acceptance inputs and on malformed lines,
# and compares their output and exit status exactly. With a runner, the
# Windows builds (calc-keys.exe, calc-conv.exe) run through it, under Wine,
# and must print the same bytes.
# Usage: tools_test.sh <directory of calc-keys and calc-conv> [RUNNER...]
set -u
bin=$1
shift
runner=("$@")
source "$(dirname "$0")/tool_check.sh"
for tool in calc-keys calc-conv; do
  [[ -f $bin/$tool$exe ]] || { echo "FAIL no $bin/$tool$exe"; exit 1; }
done
calc-keys() { run_tool calc-keys "$@"; }
calc-conv() { run_tool calc-conv "$@"; }

out=$(printf '1 2 + 3 = =\n1 0 - 2 5 = =\n' | calc-keys); rc=$?
check keys-acceptance '1 | 12 | 0 | 3 | 15 | 27
1 | 10 | 0 | 2 | 25 | -15 | 25' 0 "$out" $rc

out=$(printf '9 / 0 =\n0 / 0 = 3\n7 - 9 = / 2 =\n' | calc-keys); rc=$?
check keys-division-errors '9 | 0 | 0 | !Floating point division by zero.
0 | 0 | 0 | !Invalid floating point operation. | 3
7 | 0 | 9 | -2 | 0 | 2 | -1' 0 "$out" $rc

out=$(printf '9 9 9 9 9 9 9 9 9 + 1 =\n1 2 3 4 5 6 7 8 9 * 1 0 0 0 0 0 0 0 = =\n' | calc-keys); rc=$?
check keys-long-results '9 | 99 | 999 | 9999 | 99999 | 999999 | 9999999 | 99999999 | 999999999 | 0 | 1 | 1E9
1 | 12 | 123 | 1234 | 12345 | 123456 | 1234567 | 12345678 | 123456789 | 0 | 1 | 10 | 100 | 1000 | 10000 | 100000 | 1000000 | 10000000 | 1.2346E15 | 1.5242E23' 0 "$out" $rc

out=$(printf '1 2 . 5 + 3 . 7 5 =\n1 2 B . B B\n' | calc-keys --sep ,); rc=$?
check keys-decimal-and-backspace '1 | 12 | 12, | 12,5 | 0 | 3 | 3, | 3,7 | 3,75 | 16,25
1 | 12 | 1 | 1, | 1 | 0' 0 "$out" $rc

out=$(printf 'N 0x1.6345785d8a000p+56\nT 1.234567E\nT 1E4999\n' | calc-conv); rc=$?
check conv-acceptance "1E17
0x9.e064a9cdc443915p-3
!'1E4999' is not a valid floating point value." 0 "$out" $rc

out=$(printf 'N 1e9\nD 1e9\nD -999999999\nD 15241556.77489\nD 9999999800000000\n' | calc-conv --sep ,); rc=$?
check conv-display "1000000000
1E9
-1E9
15241556,
1E16" 0 "$out" $rc

out=$(printf '+ 3 =\n1 / 3 =\n2 x 3\n1  2\n7\n' | calc-keys --sep ,); rc=$?
check keys-malformed-lines "!'' is not a valid floating point value. | 3 | 3
1 | 0 | 3 | 0,3333333
? line 3: unknown key 'x'
? line 4: keys must be separated by single spaces
7" 2 "$out" $rc

out=$(printf 'T  0,5 \nX 1\nN 1e999\nN 4.9e-324\nT\n' | calc-conv --sep ,); rc=$?
check conv-malformed-lines "0x8p-4
? line 2: expected 'N <number>', 'D <number>' or 'T <text>'
? line 3: not a floating literal that a double holds: '1e999'
4,94065645841247E-324
? line 5: expected 'N <number>', 'D <number>' or 'T <text>'" 2 "$out" $rc

out=$(calc-keys --sep 2>/dev/null </dev/null); rc=$?
check keys-bad-argument "" 2 "$out" $rc
out=$(calc-conv --sep ab 2>/dev/null </dev/null); rc=$?
check conv-bad-argument "" 2 "$out" $rc

# One line per separator the conversions could not read back.
for sep in E e 5 - + ' '; do
  out=$(calc-keys --sep "$sep" 2>&1 </dev/null); rc=$?
  check "keys-unusable-separator-'$sep'" "calc-keys: --sep '$sep': a separator cannot be a digit, a sign, a space or E" 2 "$out" $rc
done

# Lines saved on Windows read as the same lines.
lf=$(printf '1 / 4 =\nC 7\n' | calc-keys --sep ,)
out=$(printf '1 / 4 =\r\nC 7\r\n' | calc-keys --sep ,); rc=$?
check keys-crlf "$lf" 0 "$out" $rc
out=$(printf 'N 0.25\r\nT 1,5\r\nT 2' | calc-conv --sep ,); rc=$?
check conv-crlf-and-last-line-without-end "0,25
0xcp-3
0x8p-2" 0 "$out" $rc

# A Ctrl+Z is a byte like another, not the end of the input (as Windows's
# text mode would read it).
out=$(printf '7\n\032\n8\n' | calc-keys); rc=$?
check keys-ctrl-z "7
? line 2: unknown key '$(printf '\032')'
8" 2 "$out" $rc

# A NUL byte anywhere makes the line malformed, in both tools and both prefixes.
out=$(printf 'N 1\0garbage\nT 1\0 2\nT 1\n' | calc-conv); rc=$?
check conv-nul "? line 1: the line holds a NUL byte
? line 2: the line holds a NUL byte
0x8p-3" 2 "$out" $rc
out=$(printf '1\0\n2\n' | calc-keys); rc=$?
check keys-nul "? line 1: the line holds a NUL byte
2" 2 "$out" $rc

# Failing to read or write is never success. Windows's C runtime reports
# reading a folder or a closed handle as an invalid argument.
if ((${#runner[@]})); then
  folder_error="Invalid argument" closed_error="Invalid argument"
else
  folder_error="Is a directory" closed_error="Bad file descriptor"
fi
for tool in calc-keys calc-conv; do
  out=$(printf '1\nN 1\n' | $tool 2>&1 >/dev/full); rc=$?
  check "$tool-full-output" "$tool: cannot write the output: No space left on device" 1 "$out" $rc
  out=$($tool 2>&1 <"$bin"); rc=$?
  check "$tool-directory-input" "$tool: cannot read the input: $folder_error" 1 "$out" $rc
  out=$($tool 2>&1 <&-); rc=$?
  check "$tool-closed-input" "$tool: cannot read the input: $closed_error" 1 "$out" $rc
done

exit $status
