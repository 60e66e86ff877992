#!/usr/bin/env bash
# The release files come out bit for bit the same from the same commit,
# wherever and whenever they are built: the commit checked out twice, in two
# folders of different names and depths, each built as a release is (docs/release.md,
# "Checking a release") in its own build folder, one inside its tree and one
# outside, without ccache, under a different time zone, umask, locale and
# clock; then every release file compared. A file that differs is named and
# shown with diffoscope, and one that names a folder of its build too.
#   reproducible_test.sh SOURCE_DIR WORK_DIR
# WORK_DIR is emptied first; it is removed when the builds agree and kept for
# looking at when they do not (the report is WORK_DIR/diffoscope.txt).
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
(($# == 2)) || { echo "usage: reproducible_test.sh SOURCE_DIR WORK_DIR" >&2; exit 2; }
source_dir=$(cd "$1" && pwd)
work=$2

for tool in git cmake ninja clang++ x86_64-w64-mingw32-g++-posix makensis cpack dpkg-deb diffoscope faketime \
  localedef; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh test installs it)"
done
commit=$(git -C "$source_dir" rev-parse --verify HEAD 2>/dev/null) ||
  { echo "SKIP: $source_dir is not a git checkout: there is no commit to build twice"; exit 77; }
if [[ -n $(git -C "$source_dir" status --porcelain --untracked-files=no) ]]; then
  echo "note: uncommitted changes are not built; this compares commit $commit"
fi

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

# Two copies in folders that share nothing of their names but the root, at
# depths 2 and 4 below it. The first is built in its build/ as docs/release.md
# does it, the second in a build folder outside it, at depth 3.
first=$work/copy-one/nimbrel
second=$work/copy-two/placed/deeper/nimbrel-tree
first_build=$first/build
second_build=$work/release-build/of-the/second-copy
for copy in "$first" "$second"; do
  git clone --quiet --shared --no-checkout "$source_dir" "$copy"
  git -C "$copy" -c advice.detachedHead=false checkout --quiet --detach "$commit"
done

# A locale that writes numbers and sorts otherwise than C does.
locales=$work/locales
mkdir -p "$locales"
localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" 2>/dev/null || true
[[ -d $locales/de_DE.UTF-8 ]] || fail "localedef could not make de_DE.UTF-8 (package locales)"

# A release as docs/release.md makes it: the Debian package from a build of the
# default preset (tests left out, as ./run.sh configures it), and the Windows
# edition configured as the full build configures its build/windows
# (tests/wine), of which a release takes the programs and the installer.
build_release() {
  local copy=$1 build=$2
  cd "$copy"
  cmake --preset default -B "$build" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" --target nimbrel compressed_docs
  (cd "$build" && cpack -G DEB >/dev/null)
  cmake --preset windows -B "$build/windows" -DBUILD_TESTING=OFF -DNIMBREL_MAKENSIS="$(command -v makensis)" >/dev/null
  cmake --build "$build/windows" --target Nimbrel calc-keys calc-conv installer
}

# Nothing of the calling shell's compiler set-up: no ccache, whose cache could
# hand both builds the same objects, and no inherited time.
clean_env=(env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER -u SOURCE_DATE_EPOCH -u LANG
  -u LANGUAGE -u LC_ALL -u LOCPATH CCACHE_DISABLE=1)
start=$SECONDS
(umask 022 && "${clean_env[@]}" TZ=UTC LC_ALL=C.UTF-8 \
  bash -c "$(declare -f build_release); build_release '$first' '$first_build'") >"$work/first.log" 2>&1 &
first_pid=$!
# The second build's clock runs 400 days and 7 hours (9607 h) ahead, and its
# time zone is 14 hours from UTC: a date taken from the clock differs in
# every part.
(umask 002 && "${clean_env[@]}" TZ=Pacific/Kiritimati LOCPATH="$locales" LC_ALL=de_DE.UTF-8 \
  faketime -f '+9607h' bash -c "$(declare -f build_release); build_release '$second' '$second_build'") \
  >"$work/second.log" 2>&1 &
second_pid=$!
wait "$first_pid" || { tail -n 30 "$work/first.log" >&2; fail "the first build failed ($work/first.log)"; }
wait "$second_pid" || { tail -n 30 "$work/second.log" >&2; fail "the second build failed ($work/second.log)"; }
echo "both builds took $((SECONDS - start)) s"

# The release files, and the program inside the Debian package unpacked, so
# that a difference is named by the file it lies in; the unstripped program
# too, whose debugging information then serves either. Named from the build
# folder.
version=$(sed -n 's/^project(Nimbrel VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
compared=(
  nimbrel_${version}_amd64.deb
  unpacked/usr/bin/nimbrel
  bin/nimbrel
  windows/bin/Nimbrel.exe
  windows/bin/calc-keys.exe
  windows/bin/calc-conv.exe
  windows/Nimbrel-${version}-setup.exe
)
for build in "$first_build" "$second_build"; do
  dpkg-deb -x "$build/nimbrel_${version}_amd64.deb" "$build/unpacked"
done

status=0
for file in "${compared[@]}"; do
  [[ -f $first_build/$file && -f $second_build/$file ]] || { echo "FAIL: $file was not built" >&2; status=1; continue; }
  # Either build's folders, whole or below the common root.
  for folder in "$first" "$first_build" "$second" "$second_build"; do
    if grep -q -a -F -e "$folder" -e "${folder#"$work"/}" "$first_build/$file" "$second_build/$file"; then
      echo "FAIL: $file names the folder it was built in, ${folder#"$work"/}" >&2
      status=1
    fi
  done
  if cmp -s "$first_build/$file" "$second_build/$file"; then
    printf '%s  %s\n' "$(sha256sum <"$first_build/$file" | cut -d' ' -f1)" "$file"
  else
    echo "FAIL: $file differs between the two builds" >&2
    status=1
    # Only the files that differ, each report cut at 200 kB, its start shown.
    report=$work/report.txt
    (cd "$work" && timeout 600 diffoscope --no-progress --max-text-report-size 200000 --text "$report" \
      "${first_build#"$work"/}/$file" "${second_build#"$work"/}/$file") || true
    sed -n 1,200p "$report"
    cat "$report" >>"$work/diffoscope.txt"
  fi
done

if ((status)); then
  echo "The builds are kept in $work; diffoscope's reports are in $work/diffoscope.txt" >&2
  exit 1
fi
rm -rf "$work"
echo "PASS: the release files of $commit are the same from both builds"
