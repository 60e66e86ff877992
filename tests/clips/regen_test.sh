#!/usr/bin/env bash
# Makes the clips afresh into a temporary folder and holds them to the
# same checks as the stored ones.
#   regen_test.sh MAKE_CLIPS CLIP_FITTER SPEECH_CLIPS CLIP_FORMAT_TEST STORED_DIR
set -euo pipefail
make_clips=$1 fitter=$2 speech_clips=$3 format_test=$4 stored=$5
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$make_clips" "$out" "$fitter" "$speech_clips"
"$format_test" "$out"

# Other versions of espeak-ng, sox or sonic may speak a little differently,
# which is fine as long as the checks above pass; say so rather than fail.
for clip in "$stored"/*.wav; do
  name=$(basename "$clip")
  cmp -s "$out/$name" "$clip" || echo "regen: $name differs from the stored clip"
done
