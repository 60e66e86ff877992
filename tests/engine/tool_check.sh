# What the line tools' acceptance scripts share (tools_test.sh, and
# tests/speech/say_test.sh): source it after setting `bin` to the tools'
# folder and `runner` to the command that runs a Windows build (empty for
# the Linux one). Sets `exe`, and `status`, which check turns to 1 on a
# mismatch.
exe=
((${#runner[@]})) && exe=.exe
status=0

# Runs tool $1 of $bin (calc-keys, calc-say, ...) through the runner.
run_tool() { "${runner[@]}" "$bin/$1$exe" "${@:2}"; }

check() {  # name, expected output, expected exit status, actual output, actual status
  if [ "$4" != "$2" ] || [ "$5" != "$3" ]; then
    printf 'FAIL %s\n--- expected (exit %s)\n%s\n--- got (exit %s)\n%s\n' "$1" "$3" "$2" "$5" "$4"
    status=1
  else
    printf 'ok   %s\n' "$1"
  fi
}
