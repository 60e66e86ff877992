#!/bin/sh
# Runs the developer tools on the acceptance inputs and on malformed lines,
# and compares their output and exit status exactly.
# Usage: tools_test.sh <directory of calc-keys and calc-conv>
set -u
bin=$1
status=0

check() {  # name, expected output, expected exit status, actual output, actual status
  if [ "$4" != "$2" ] || [ "$5" != "$3" ]; then
    printf 'FAIL %s\n--- expected (exit %s)\n%s\n--- got (exit %s)\n%s\n' "$1" "$3" "$2" "$5" "$4"
    status=1
  else
    printf 'ok   %s\n' "$1"
  fi
}

out=$(printf '1 2 + 3 = =\n1 0 - 2 5 = =\n' | "$bin/calc-keys"); rc=$?
check keys-acceptance '1 | 12 | 0 | 3 | 15 | 27
1 | 10 | 0 | 2 | 25 | -15 | 25' 0 "$out" $rc

out=$(printf 'N 0x1.6345785d8a000p+56\nT 1.234567E\nT 1E4999\n' | "$bin/calc-conv"); rc=$?
check conv-acceptance "1E17
0x9.e064a9cdc443915p-3
!'1E4999' is not a valid floating point value." 0 "$out" $rc

out=$(printf '+ 3 =\n1 / 3 =\n2 x 3\n1  2\n7\n' | "$bin/calc-keys" --sep ,); rc=$?
check keys-malformed-lines "!'' is not a valid floating point value. | 3 | 3
1 | 0 | 3 | 0,3333333
? line 3: unknown key 'x'
? line 4: keys must be separated by single spaces
7" 2 "$out" $rc

out=$(printf 'T  0,5 \nX 1\nN 1e999\nN 4.9e-324\nT\n' | "$bin/calc-conv" --sep ,); rc=$?
check conv-malformed-lines "0x8p-4
? line 2: expected 'N <number>' or 'T <text>'
? line 3: not a floating literal that a double holds: '1e999'
4,94065645841247E-324
? line 5: expected 'N <number>' or 'T <text>'" 2 "$out" $rc

out=$("$bin/calc-keys" --sep 2>/dev/null </dev/null); rc=$?
check keys-bad-argument "" 2 "$out" $rc
out=$("$bin/calc-conv" --sep ab 2>/dev/null </dev/null); rc=$?
check conv-bad-argument "" 2 "$out" $rc

exit $status
