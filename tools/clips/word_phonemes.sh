#!/usr/bin/env bash
# Prints the phonemes espeak-ng reads for every text the clips from 57 on are
# made of, one row per voice and text (with its first clip), in clip order:
# what a reviewer reads
# to see how a change of a word or of a voice will sound. The stored table is
# tools/clips/word_phonemes.tsv; the word_phonemes test holds it to this.
#
#   tools/clips/word_phonemes.sh [SPEECH_CLIPS] > tools/clips/word_phonemes.tsv
#   tools/clips/word_phonemes.sh --check TABLE [SPEECH_CLIPS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=
if [[ ${1:-} == --check ]]; then
  check=${2:?usage: word_phonemes.sh --check TABLE [SPEECH_CLIPS]}
  shift 2
fi
speech_clips=${1:-$here/../../build/bin/speech_clips}
command -v espeak-ng >/dev/null || { echo "word_phonemes: espeak-ng is missing (tools/setup.sh test)" >&2; exit 1; }
[[ -x $speech_clips ]] || { echo "word_phonemes: no speech_clips at $speech_clips; build the target first" >&2; exit 1; }
source "$here/voices.sh"

table() {
  local list id language pace key text voice phonemes
  list=$("$speech_clips")
  local -A seen=()
  printf 'clip\tvoice\ttext\tphonemes\n'
  while IFS=$'\t' read -r id language pace key text; do
    [[ -z ${seen["$language $text"]:-} ]] || continue
    seen["$language $text"]=1
    read -ra voice <<<"${voices[$language]}"
    # A sentence comes back a clause a line; the table keeps one row for it.
    phonemes=$(espeak-ng "${voice[@]}" -q -x "$text" | sed 's/^ *//' | paste -sd ' ')
    printf '%s\t%s\t%s\t%s\n' "$id" "$language" "$text" "$phonemes"
  done <<<"$list"
}

if [[ -z $check ]]; then
  table
  exit
fi
if ! diff -u --label "$check (stored)" --label "espeak-ng now" "$check" <(table); then
  echo "word_phonemes: espeak-ng now reads these texts otherwise (lines - stored, + now)." >&2
  echo "If that is meant, store the new table: tools/clips/word_phonemes.sh > $check" >&2
  exit 1
fi
echo "word_phonemes: every text reads as $check has it"
