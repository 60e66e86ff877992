#!/usr/bin/env bash
# calc-say on display texts of both voices and both ways, on lines that are
# no display text, and on bad arguments; its output and exit status compared
# exactly. With a runner, calc-say.exe runs through it, under Wine, and must
# print the same bytes.
# Usage: say_test.sh <directory of calc-say> [RUNNER...]
set -u
bin=$1
shift
runner=("$@")
source "$(dirname "$0")/../engine/tool_check.sh"
[[ -f $bin/calc-say$exe ]] || { echo "FAIL no $bin/calc-say$exe"; exit 1; }
calc-say() { run_tool calc-say "$@"; }

out=$(printf '246913578\n11000\n\n-1.5E-7\n12.\n' | calc-say); rc=$?
check arabic-words 'مئتان و ستة و أربعون مليونا و تسعمئة و ثلاثة عشر ألفا و خمسمئة و ثمانية و سبعون
أحد عشر ألفا
فارغة
سالب واحد فاصلة خمسة ضرب عشرة أس سالب سبعة
اثنا عشر فاصلة' 0 "$out" $rc

out=$(printf '246913578\r\n0,25\n1E9\n' | calc-say --voice en --sep ,); rc=$?
check english-words 'two hundred forty six million nine hundred thirteen thousand five hundred seventy eight
zero point two five
one times ten to the power of nine' 0 "$out" $rc

out=$(printf '15\n-1E9\n' | calc-say --voice=ar --numbers=digits); rc=$?
check arabic-digits 'واحد خمسة
سالب واحد أس تسعة' 0 "$out" $rc

out=$(printf '1234567890\n15\n1,5\nE5\n' | calc-say --numbers words --voice en); rc=$?
check not-display-texts "? line 1: not a display text: more than nine characters
fifteen
? line 3: not a display text: ',' is not shown by the display
? line 4: not a display text: E without a number before it" 1 "$out" $rc

out=$(calc-say --voice fr 2>/dev/null </dev/null); rc=$?
check bad-voice "" 2 "$out" $rc
out=$(calc-say --numbers 2>/dev/null </dev/null); rc=$?
check numbers-without-value "" 2 "$out" $rc

exit $status
