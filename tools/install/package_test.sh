#!/usr/bin/env bash
# Makes the Debian package from the build tree in a scratch folder and checks
# it as Debian's tools and a desktop would see it: its files and nothing else,
# its control fields and dependencies, a stripped program with no run path,
# the manual page, the desktop entry and the AppStream metadata as their
# validators read them, no lintian error or warning, and the unpacked program
# answering --version and showing its window on a private X server. It
# installs nothing on this machine.
#   package_test.sh BUILD_DIR VERSION
set -euo pipefail
here=$(dirname "$0")
source "$here/../ui/xsession.sh"
build=$1
version=$2
begin_session

fail() { echo "package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
arch=$(dpkg --print-architecture)
deb=$work/out/nimbrel_${version}_$arch.deb
[[ -f $deb ]] || fail "no $(basename "$deb"); cpack wrote: $(ls "$work/out")"
echo "ok: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# The control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == nimbrel ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), want $version"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture: $(field Architecture), want $arch"
[[ $(field Section) =~ ^(utils|math)$ ]] || fail "Section: $(field Section)"
[[ $(field Priority) == optional ]] || fail "Priority: $(field Priority)"
name_and_address='^[^<]+ <[^@ ]+@[^> ]+>$'
[[ $(field Maintainer) =~ $name_and_address ]] || fail "Maintainer: $(field Maintainer)"
description=$(field Description)
synopsis=$(head -1 <<<"$description")
[[ -n $synopsis && $synopsis != *. ]] || fail "the description's first line: '$synopsis'"
(($(wc -l <<<"$description") >= 3)) || fail "no extended description under '$synopsis'"
# The package names, without their versions: found by dpkg-shlibdeps, and the
# sound library and fonts that only the program knows it uses.
depends=$(field Depends | tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//')
for wanted in libpulse0 fonts-hosny-amiri fonts-dejavu-core libqt6widgets6 libqt6gui6 libqt6core6 \
  libfontconfig1 libstdc++6 libc6; do
  grep -qx "$wanted" <<<"$depends" || fail "Depends lacks $wanted: $(field Depends)"
done
echo "ok: control fields; Depends: $(field Depends)"

# Exactly these files, owned by root, under /usr: no test, tool or header.
dpkg-deb --contents "$deb" >"$work/contents"
awk '$2 != "root/root" {print "owned by " $2 ": " $6}' "$work/contents" >"$work/owners"
[[ ! -s $work/owners ]] || fail "$(cat "$work/owners")"
awk '$1 !~ /^d/ {print $6}' "$work/contents" | sort >"$work/files"
{
  echo ./usr/bin/nimbrel
  echo ./usr/share/applications/nimbrel.desktop
  echo ./usr/share/doc/nimbrel/changelog.gz
  echo ./usr/share/doc/nimbrel/copyright
  for size in 16 32 48 64 128 256; do echo "./usr/share/icons/hicolor/${size}x$size/apps/nimbrel.png"; done
  echo ./usr/share/icons/hicolor/scalable/apps/nimbrel.svg
  echo ./usr/share/man/man1/nimbrel.1.gz
  echo ./usr/share/metainfo/org.example.nimbrel.metainfo.xml
} | sort >"$work/expected"
diff -u "$work/expected" "$work/files" >"$work/files.diff" || fail "the package's files differ: $(cat "$work/files.diff")"
echo "ok: $(wc -l <"$work/files") files, as listed"

root=$work/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/nimbrel
[[ $(file -b "$program") == *", stripped"* ]] || fail "the program is not stripped: $(file -b "$program")"
"$here/../../tests/e2e/run_paths.sh" --none "$root/usr/bin" >/dev/null || fail "the program has a run path"
for size in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/nimbrel.png
  [[ $(file -b "$png") == "PNG image data, $size x $size, "* ]] || fail "$png: $(file -b "$png")"
done
echo "ok: a stripped program with no run path; icons at their sizes"

# Compressed as Debian keeps them: gzip's strongest level (extra flags 2),
# no file name (flags 0) and no time stamp.
doc=$root/usr/share/doc/nimbrel
for gz in "$root/usr/share/man/man1/nimbrel.1.gz" "$doc/changelog.gz"; do
  header=$(od -An -tx1 -N10 "$gz" | tr -d ' \n')
  [[ $header == 1f8b0800000000000203 ]] || fail "$gz: gzip header $header, want 1f8b0800000000000203 (gzip -9n)"
done
man --warnings -l "$root/usr/share/man/man1/nimbrel.1.gz" 2>"$work/man.log" >/dev/null || fail "man cannot read the page"
[[ ! -s $work/man.log ]] || fail "the manual page has faults: $(cat "$work/man.log")"
zcat "$root/usr/share/man/man1/nimbrel.1.gz" | grep -q "^\.TH NIMBREL 1 .* \"Nimbrel $version\"" ||
  fail "the manual page is not headed with Nimbrel $version"
zcat "$doc/changelog.gz" >"$work/changelog"
[[ $(dpkg-parsechangelog -l "$work/changelog" -S Version) == "$version" ]] ||
  fail "the changelog's latest entry is not $version"
[[ $(head -1 "$doc/copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
  fail "the copyright file is not in the machine-readable format"
echo "ok: manual page, changelog and copyright"

desktop-file-validate "$root/usr/share/applications/nimbrel.desktop" || fail "desktop-file-validate refuses the entry"
metainfo=$root/usr/share/metainfo/org.example.nimbrel.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || fail "$(cat "$work/appstream.log")"
# The whole tree: the id against the file's name, the desktop entry it launches.
appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1 || fail "$(cat "$work/appstream.log")"
latest=$(grep -o -m1 '<release version="[^"]*"' "$metainfo")
[[ $latest == "<release version=\"$version\"" ]] || fail "the metadata's latest release is $latest, not $version"
echo "ok: the desktop entry and the AppStream metadata validate"

lintian --allow-root --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"
echo "ok: lintian finds no error or warning"

# The unpacked program itself: its version with no display, then its window.
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version) || fail "--version failed"
[[ $got == "Nimbrel $version" ]] || fail "--version says '$got'"
start_xvfb "$work" || fail "no X server"
PULSE_SERVER=unix:$work/no-sound-server "$program" 2>"$work/app.log" &
app_pid=$!
window=$(nimbrel_window) || fail "no window appeared: $(cat "$work/app.log")"
read -r x y width height < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
[[ "$width $height" == "503 418" ]] || fail "the window is $width x $height, want 503 x 418"
# The Exit word ends it, with status 0.
xdotool mousemove $((x + 410)) $((y + 45)) click 1
wait_app_end 30 || fail "Exit did not end the program"
((app_status == 0)) || fail "the program ended with status $app_status: $(cat "$work/app.log")"
echo "ok: the unpacked program says '$got', shows its $width x $height window and ends by its Exit word"
