#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that a desktop finds
# everything it needs there: the program, its entry, metadata and icons, and
# its manual page.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install: $*" >&2; exit 1; }
[[ -x $prefix/bin/nimbrel ]] || fail "bin/nimbrel missing or not executable"
entry=$prefix/share/applications/nimbrel.desktop
[[ -f $entry ]] || fail "desktop entry missing"
grep -qx 'Exec=nimbrel' "$entry" || fail "desktop entry does not start nimbrel"
grep -qx 'Icon=nimbrel' "$entry" || fail "desktop entry names no icon"
for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/nimbrel.png
  [[ -f $png ]] || fail "$png missing"
  # PNG signature, then the IHDR width and height.
  [[ $(head -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$png is not a PNG"
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
  width=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))
  height=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
  ((width == size && height == size)) || fail "$png is not ${size}x${size} but ${width}x${height}"
done
svg=$prefix/share/icons/hicolor/scalable/apps/nimbrel.svg
[[ -f $svg ]] || fail "$svg missing"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" || fail "$svg is not an SVG document"
[[ -f $prefix/share/metainfo/org.example.nimbrel.metainfo.xml ]] || fail "AppStream metadata missing"
[[ -f $prefix/share/man/man1/nimbrel.1.gz ]] || fail "manual page missing"
MANPATH=$prefix/share/man man -w nimbrel >/dev/null 2>&1 || fail "man does not find the page under the prefix"
[[ -f $prefix/share/doc/nimbrel/copyright ]] || fail "copyright missing"
# The installed program finds every library where the system keeps them.
"$(dirname "$0")/../../tests/e2e/run_paths.sh" --none "$prefix/bin" >/dev/null || fail "bin/nimbrel has a run path"
echo "install: program, desktop entry, metadata, icons and manual page in place"
