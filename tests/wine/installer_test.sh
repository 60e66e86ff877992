#!/usr/bin/env bash
# The Windows installer's round trip under Wine, as a user without
# administrator rights makes it, on a private X server and PulseAudio:
#  - a silent install (/S) puts Nimbrel.exe, its licence and its uninstaller
#    in %LOCALAPPDATA%\Programs\Nimbrel, with two Start-menu shortcuts (read
#    from the .lnk files themselves: target, arguments, icon) and the
#    uninstall entry under HKCU;
#  - each shortcut, opened as the shell opens it, starts the installed program
#    with its arguments, and its window appears;
#  - the installer and the uninstaller refuse while the program runs, and
#    leave it whole;
#  - installing again over the install, then into another folder, which
#    takes the first one away;
#  - the silent uninstall named in the entry leaves the prefix as it was
#    before the first install: its files and its registry, compared in full;
#  - so does Uninstall.exe opened by itself, which runs from a copy in the
#    temporary folder.
#   installer_test.sh INSTALLER WINDOWS_BIN PREFIX_RECORD SHOTS
# WINDOWS_BIN holds nimbrel_probe.exe and the Nimbrel.exe that the installer
# carries; PREFIX_RECORD names the Wine prefix that wine_prefix.sh made ("-"
# makes one for this run alone). The window is kept in SHOTS/installed.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../sound/pulse_lib.sh"
source "$here/wine_lib.sh"

(($# == 4)) || { echo "usage: installer_test.sh INSTALLER WINDOWS_BIN PREFIX_RECORD SHOTS" >&2; exit 2; }
installer=$1 bin=$2 record=$3 shots=$4
for file in "$installer" "$bin/Nimbrel.exe" "$bin/nimbrel_probe.exe"; do
  [[ -f $file ]] || { echo "installer_test.sh: no $file" >&2; exit 2; }
done
need_tools wine wineserver winepath strings pulseaudio pactl Xvfb import /usr/bin/python3

use_prefix "$record"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Nimbrel'
pulse_setup
finish() {
  local status=$?
  set +e
  wineserver -k 2>/dev/null || true
  # A failed run must not leave its install in the prefix that the other
  # tests share: whatever the installer writes, taken away by hand.
  if [[ $status -ne 0 && -z $own_prefix && -n ${start_menu:-} ]]; then
    remove_in_prefix "$(unix_path "$first_dir")" "$(unix_path "$other_dir")" "$start_menu/Nimbrel.lnk" \
      "$start_menu/Nimbrel (reading results aloud).lnk"
    rmdir "$(dirname "$(unix_path "$first_dir")")" 2>/dev/null
    wine reg delete "$key" /f >/dev/null 2>&1
    wineserver -k
    wineserver -w
  fi
  [[ -n $own_prefix ]] && remove_prefix "$own_prefix"
  (exit $status)
  pulse_cleanup
}
trap finish EXIT
# Removes files and folders, only ever inside the prefix.
remove_in_prefix() {
  local path
  for path; do
    path=$(realpath -m "$path")
    if [[ $path == "$(realpath "$WINEPREFIX")"/drive_c/?* ]]; then rm -rf "$path"; fi
  done
}

export DBUS_SESSION_BUS_ADDRESS=unix:path=$pulse_dir/no-session-bus
start_x
start_server
wineserver -k 2>/dev/null || true
wineserver -w

unix_path() { winepath -u "$1" 2>/dev/null; }
# Windows' own folders for this user, as Wine names them.
local_app_data=$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')
app_data=$(wine cmd /c echo %APPDATA% | tr -d '\r')
default_dir="$local_app_data\\Programs\\Nimbrel"
first_dir=$default_dir
other_dir='C:\Nimbrel'
start_menu="$(unix_path "$app_data")/Microsoft/Windows/Start Menu/Programs"

# Everything in the prefix that an install can touch, one line each: its
# files and folders under drive_c, and every key and value of its registry
# (as the wineserver writes it out when the prefix's programs have ended;
# the save times left out; the display's adapters and monitors, which Wine
# records anew from the X server each time its desktop starts; and the
# console defaults, HKCU\Console, which Windows has from the start and Wine
# writes when a program first opens a console window, as the uninstaller's
# hidden command prompt does).
snapshot() {
  wineserver -k 2>/dev/null || true
  wineserver -w
  {
    find "$WINEPREFIX/drive_c" -mindepth 1 -printf 'file %P\n'
    for hive in system user userdef; do
      awk -v hive="$hive" '
        /^#time=/ { next }
        /^\[/ {
          key = $0
          sub(/\] [0-9]+$/, "]", key)
          display = key == "[Console]" || key ~ /^\[System\\\\CurrentControlSet\\\\(Enum\\\\DISPLAY|Control\\\\Video|Control\\\\Class\\\\\{4D36E96[8E]-E325-11CE-BFC1-08002BE10318\})(\\\\|\])/
          if (!display) print "key " hive " " key
          next
        }
        display { next }
        /^[@"]/ || /^  / { print "value " hive " " key " " $0 }' "$WINEPREFIX/$hive.reg"
    done
  } | LC_ALL=C sort
}

ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

# Runs the installer silently with ARGUMENTS; prints how long it took.
install() {
  local start status=0
  start=$(date +%s%N)
  wine "$installer" /S "$@" >>"$pulse_dir/install.log" 2>&1 || status=$?
  ((status == 0)) || fail "the installer $* ended with status $status (see $pulse_dir/install.log)"
  echo "installed in $(ms_since "$start") ms"
}

# A value of the uninstall entry.
entry() {
  wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }'
}

# The install in folder $1 (a Windows path) is whole: the files, the uninstall
# entry, and both shortcuts pointing at its Nimbrel.exe. $2: the folders above
# it that the install made, each followed by |.
installed_in() {
  local dir=$1 made=$2 unix exe="$1\\Nimbrel.exe" listing expected
  unix=$(unix_path "$dir")
  [[ $(cd "$unix" && ls | LC_ALL=C sort | tr '\n' ' ') == "LICENSE.txt Nimbrel.exe Uninstall.exe " ]] ||
    fail "$dir holds $(ls "$unix" 2>&1 | tr '\n' ' '), not LICENSE.txt, Nimbrel.exe and Uninstall.exe"
  cmp -s "$unix/Nimbrel.exe" "$bin/Nimbrel.exe" || fail "the installed Nimbrel.exe is not the one built"

  listing=$(wine reg query "$key" 2>&1 | tr -d '\r' | sed -n 's/^    //p' | sed 's/ *$//' | LC_ALL=C sort)
  local size
  size=$(entry EstimatedSize)
  expected="DisplayIcon    REG_SZ    $exe,0
DisplayName    REG_SZ    Nimbrel
DisplayVersion    REG_SZ    $version
EstimatedSize    REG_DWORD    $size
InstallLocation    REG_SZ    $dir
MadeFolders    REG_SZ    $made
MadeInstallList    REG_DWORD    $made_list
NoModify    REG_DWORD    0x1
NoRepair    REG_DWORD    0x1
Publisher    REG_SZ    Nimbrel developers
QuietUninstallString    REG_SZ    \"$dir\\Uninstall.exe\" /S _?=$dir
UninstallString    REG_SZ    \"$dir\\Uninstall.exe\" _?=$dir
VersionMajor    REG_DWORD    0x${version%%.*}
VersionMinor    REG_DWORD    0x${version#*.}"
  expected=$(sed 's/ *$//' <<<"$expected")
  [[ $listing == "$expected" ]] || fail "the uninstall entry is not as it should be:"$'\n'"$(diff <(echo "$expected") <(echo "$listing"))"
  # In KiB, within one of the files' own total.
  local kib=$(($(du -c -b "$unix"/* | tail -1 | cut -f1) / 1024))
  ((size >= kib && size <= kib + 3)) || fail "EstimatedSize is $((size)) KiB for $kib KiB of files"

  for shortcut in "Nimbrel.lnk|" "Nimbrel (reading results aloud).lnk|--read-results"; do
    local name=${shortcut%|*} arguments=${shortcut#*|} read
    read=$(/usr/bin/python3 "$here/lnk_read.py" "$start_menu/$name") || fail "no readable shortcut $name"
    expected="target $exe
arguments $arguments
icon $exe,0"
    [[ $(grep -E '^(target|arguments|icon) ' <<<"$read" | sed 's/ *$//') == "$(sed 's/ *$//' <<<"$expected")" ]] ||
      fail "the shortcut $name is not as it should be:"$'\n'"$(diff <(echo "$expected") <(echo "$read"))"
  done
  [[ $(ls "$start_menu" | grep -c -i nimbrel) == 2 ]] || fail "the Start menu holds more than two Nimbrel entries"
}

# The command lines of the Nimbrel.exe processes in this prefix, as Wine
# shows them to Linux (other prefixes on this machine may run theirs).
running() {
  local pid line
  for pid in $(pgrep -f 'Nimbrel\.exe'); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    line=$({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | sed 's/ *$//')
    [[ $line == [A-Z]:\\*\\Nimbrel.exe || $line == [A-Z]:\\*\\Nimbrel.exe\ * ]] && echo "$line"
  done
  return 0
}
none_running() { [[ -z $(running) ]]; }

# Opens a shortcut as the shell does, and waits for the window of the program
# it starts; $2 is what its command line must end with.
start_by() {
  local name=$1 ending=$2 window
  wine start "$(winepath -w "$start_menu/$name")" >>"$pulse_dir/nimbrel.log" 2>&1 ||
    fail "the shell could not open the shortcut $name"
  window=$(wine "$bin/nimbrel_probe.exe" window) || fail "$name started no window: $window"
  [[ $(running) == "$default_dir\\Nimbrel.exe$ending" ]] ||
    fail "$name started \"$(running)\", not the installed Nimbrel.exe$ending"
  grep -q '^client 503 418$' <<<"$window" || fail "the window is not 503 x 418: $window"
  local with=${ending# }
  echo "ok: $name starts the installed program with ${with:-no argument}; its window appears"
}

# Runs an installer or uninstaller while the program runs: it must end with
# status 2 and leave the install whole.
refuses() {
  local status=0
  wine "$@" >>"$pulse_dir/install.log" 2>&1 || status=$?
  ((status == 2)) || fail "${1##*/} ended with status $status while the program ran, not 2"
  installed_in "$default_dir" "$made_folders"
}

# Ends the program as Windows' task list does, with a close message. A
# taskkill that fails while the program still runs is asked again, as a user
# would; one that finds no program running fails the test.
close_program() {
  local try status
  for try in 1 2 3; do
    status=0
    wine taskkill /im Nimbrel.exe >>"$pulse_dir/taskkill.log" 2>&1 || status=$?
    ((status == 0)) && break
    none_running && fail "taskkill found no Nimbrel.exe running (status $status)"
    ((try < 3)) || fail "taskkill could not close Nimbrel.exe (status $status; see $pulse_dir/taskkill.log)"
    sleep 1
  done
  wait_for 20 none_running || fail "Nimbrel.exe did not close"
}

version=$(strings -n 3 -e l "$bin/Nimbrel.exe" | grep -A1 -x ProductVersion | tail -1)
[[ $installer == *"Nimbrel-$version-setup.exe" ]] || fail "the installer $installer is not named for version $version"

echo "-- before: the prefix as the tests left it"
snapshot >"$pulse_dir/before"

echo "-- a silent install for this user"
# What the install is to make, and its uninstall to take away again, beside
# its own folder.
made_folders=
[[ -d $(unix_path "$local_app_data")/Programs ]] || made_folders="$local_app_data\\Programs|"
made_list=0x1
wine reg query "${key%\\*}" >/dev/null 2>&1 && made_list=0x0
install
installed_in "$default_dir" "$made_folders"
echo "ok: $default_dir holds Nimbrel.exe, LICENSE.txt and Uninstall.exe; the uninstall entry and both shortcuts" \
  "name them"

echo "-- the shortcuts start the program"
start_by "Nimbrel.lnk" ""
mkdir -p "$shots"
import -window root "$shots/installed.png"
close_program
start_by "Nimbrel (reading results aloud).lnk" " --read-results"

echo "-- the installer and uninstaller leave a running program alone"
refuses "$installer" /S
refuses "$(unix_path "$default_dir")/Uninstall.exe" /S "_?=$default_dir"
echo "ok: while the program runs, the installer and the uninstaller end with status 2 and the install is whole"
close_program

echo "-- installing over the install, then into another folder"
install
installed_in "$default_dir" "$made_folders"
install "/D=$other_dir"
# The earlier folder's uninstaller deletes itself after it has ended.
wait_for 30 bash -c "[[ ! -e '$(unix_path "$default_dir")' ]]" || fail "$default_dir is still there: $(ls -R "$(unix_path "$default_dir")")"
installed_in "$other_dir" ""
echo "ok: installing again keeps one whole install; installing into $other_dir takes $default_dir away"

echo "-- the silent uninstall of the entry"
quiet=$(entry QuietUninstallString)
[[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "QuietUninstallString is not a quoted program and its arguments: $quiet"
uninstaller=${BASH_REMATCH[1]} arguments=${BASH_REMATCH[2]}
start=$(date +%s%N)
# Word by word: the folder has no spaces.
# shellcheck disable=SC2086
wine "$(unix_path "$uninstaller")" $arguments >>"$pulse_dir/install.log" 2>&1 || fail "the uninstaller failed"
wait_for 30 bash -c "[[ ! -e '$(unix_path "$other_dir")' ]]" || fail "$other_dir is still there: $(ls -R "$(unix_path "$other_dir")")"
echo "uninstalled in $(ms_since "$start") ms (the folder gone)"
snapshot >"$pulse_dir/after"
left=$(diff "$pulse_dir/before" "$pulse_dir/after") ||
  fail "the prefix differs from before the install (< before, > after):"$'\n'"$left"
echo "ok: the prefix's $(grep -c '^file ' "$pulse_dir/after") files and folders and" \
  "$(grep -c -v '^file ' "$pulse_dir/after") registry keys and values are as before the install"

echo "-- uninstalling with Uninstall.exe opened by itself"
# Without _?= the uninstaller runs from a copy of itself in a folder of its
# own in the temporary folder, and leaves it to a command prompt to remove
# after it has ended. Wine, where every user may, also lists the copy for
# deletion at the next start (PendingFileRenameOperations): that list is
# Windows' own, and its entry names a folder already gone.
install
temp=$(unix_path "$(wine cmd /c echo %TEMP% | tr -d '\r')")
gone() { [[ ! -e $(unix_path "$default_dir") ]] && ! compgen -G "$temp/~nsu*.tmp" >/dev/null; }
start=$(date +%s%N)
wine "$(unix_path "$default_dir")/Uninstall.exe" /S >>"$pulse_dir/install.log" 2>&1 || fail "the uninstaller failed"
wait_for 30 gone || fail "left behind: $(ls -d "$(unix_path "$default_dir")" "$temp"/~nsu*.tmp 2>&1)"
echo "uninstalled in $(ms_since "$start") ms (the folder and the copy's folder gone)"
# Taken off that list again, as a restart would, when it was not there before.
pending='Session Manager\] "PendingFileRenameOperations"='
grep -q "$pending" "$pulse_dir/before" ||
  wine reg delete 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations /f \
    >/dev/null 2>&1 || fail "Wine listed nothing for deletion at the next start"
snapshot >"$pulse_dir/after-copy"
left=$(diff "$pulse_dir/before" "$pulse_dir/after-copy") ||
  fail "the prefix differs from before the install (< before, > after):"$'\n'"$left"
echo "ok: the prefix is as before the install, once Wine's list of deletions due at the next start is taken back"
