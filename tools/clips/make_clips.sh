#!/usr/bin/env bash
# Regenerates the calculator's spoken clips: words in one speaking voice per
# language (espeak-ng), converted and trimmed by sox, the readout's words also
# sped up by Sonic, then laid out in each clip's exact format by clip_fitter.
# Clips 1 to 56 are the Arabic keys, greeting and readout words as first
# made; from 57 on, every clip that speech_clips lists (the vocabulary's
# words of both voices, at each pace).
#
#   tools/clips/make_clips.sh [OUT_DIR [CLIP_FITTER [SPEECH_CLIPS]]]
#
# OUT_DIR defaults to resources/clips, the tools to build/bin/clip_fitter and
# build/bin/speech_clips. The result is the same on every run with the same
# espeak-ng, sox and sonic.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$repo/resources/clips}
fitter=${2:-$repo/build/bin/clip_fitter}
speech_clips=${3:-$repo/build/bin/speech_clips}

for tool in espeak-ng sox sonic soxi awk; do
  command -v "$tool" >/dev/null || { echo "make_clips: $tool is missing (tools/setup.sh test)" >&2; exit 1; }
done
for tool in "$fitter" "$speech_clips"; do
  [[ -x $tool ]] || { echo "make_clips: no $(basename "$tool") at $tool; build the target first" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One voice per language (voices.sh); these first clips are all Arabic. Words
# are written with their vowels so they are read right.
source "$repo/tools/clips/voices.sh"
read -ra voice <<<"${voices[ar]}"

# Speaks one word into $work/$1.wav: mono, 16-bit, 11025 Hz, no silence at
# either end; a tempo factor other than 1 speeds it up (>1) or slows it down.
speak() {
  local name=$1 text=$2 tempo=${3:-1}
  espeak-ng "${voice[@]}" -w "$work/$name.raw.wav" "$text"
  if [[ $tempo == 1 ]]; then
    sox -D "$work/$name.raw.wav" -r 11025 -c 1 -b 16 "$work/$name.wav" "${trim[@]}"
  else
    sox -D "$work/$name.raw.wav" -r 11025 -c 1 -b 16 "$work/$name.wav" tempo -s "$tempo" "${trim[@]}"
  fi
}

seconds() { soxi -D "$1"; }
trim=(silence 1 0.005 0.3% reverse silence 1 0.005 0.3% reverse)
calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }

# Speeds the word $1 up by $3 into $2, trimmed again: Sonic is made for
# speech and keeps the voice's pitch (-q: its full search, not its shortcuts).
speed_up() {
  sonic -q -s "$3" "$1" "${2%.wav}.raw.wav" >/dev/null
  sox -D "${2%.wav}.raw.wav" -b 16 "$2" "${trim[@]}"
}

# The words for the keys, in clip order: the digits 1 to 9, then 0, plus,
# minus, times, divided by, equals.
words=(
  "وَاحِد" "اِثْنَان" "ثَلَاثَة" "أَرْبَعَة" "خَمْسَة" "سِتَّة" "سَبْعَة" "ثَمَانِيَة" "تِسْعَة" "صِفْر"
  "زَائِد" "نَاقِص" "ضَرْب" "تَقْسِيم" "يُسَاوِي"
)
# Quiet lead-in of each key clip, in seconds (0.02 to 0.22).
lead_ins=(0.06 0.08 0.05 0.10 0.07 0.04 0.09 0.12 0.06 0.05 0.08 0.15 0.03 0.07 0.10)

# The words that read a display out, as clips 17 to 20: the decimal
# separator, the minus sign, the exponent mark E, and "error". They are played
# with their silence trimmed, so their lead-in is short.
readout_words=("فَاصِلَة" "سَالِب" "أُسّ" "خَطَأ")
for i in "${!readout_words[@]}"; do
  words+=("${readout_words[$i]}")
  lead_ins+=(0.03)
done

# A readout's word at Fast and at Fastest: the word as its own clip says it,
# sped up. With the gap between words, nine digits then take about 0.6 and 0.3
# of their normal time.
paced_speeds=(1.75 3.8)
paced_lead=0.03

# A word sounds for 0.45 to 0.78 s and leaves a little silence at the end.
made=0
for i in "${!words[@]}"; do
  id=$((i + 1)) lead=${lead_ins[$i]}
  ((id < 16)) || id=$((id + 1))  # 16 is the greeting, below
  speak "w$id" "${words[$i]}"
  length=$(seconds "$work/w$id.wav")
  room=$(calc "$("$fitter" --seconds "$id") - $lead - 0.04")
  longest=$(calc "$room < 0.78 ? $room : 0.78")
  tempo=1
  if awk "BEGIN { exit !($length > $longest) }"; then
    tempo=$(calc "$length / $longest * 1.02")
  elif awk "BEGIN { exit !($length < 0.45) }"; then
    tempo=$(calc "$length / 0.47")
  fi
  [[ $tempo == 1 ]] || speak "w$id" "${words[$i]}" "$tempo"
  "$fitter" "$id" "$lead" "$out/$id.wav" "$work/w$id.wav"
  made=$((made + 1))
  paced=($("$fitter" --paced "$id"))
  for p in "${!paced[@]}"; do
    fast=${paced[$p]}
    speed_up "$work/w$id.wav" "$work/w$fast.wav" "${paced_speeds[$p]}"
    "$fitter" "$fast" "$paced_lead" "$out/$fast.wav" "$work/w$fast.wav"
    made=$((made + 1))
  done
done

# The greeting for the figure and the About item: thirteen words, one burst
# each, over about 8.3 s. A pause's weight makes it longer at the phrase ends.
greeting=(
  "أَهْلًا" "وَسَهْلًا" "بِكَ" "فِي" "الْآلَةِ" "الْحَاسِبَةِ" "النَّاطِقَةِ"
  "اِضْغَطْ" "عَلَى" "الْأَزْرَارِ" "وَاسْتَمِعْ" "إِلَى" "صَوْتِي"
)
weights=(1 1.5 0.6 0.6 1 0.8 2.6 0.9 0.6 1.2 0.8 0.6)
span=8.3 lead=0.15 unit=0.3

weight_sum=$(calc "$(IFS=+; echo "${weights[*]}")")
spoken=0
for i in "${!greeting[@]}"; do
  speak "g$i" "${greeting[$i]}"
  spoken=$(calc "$spoken + $(seconds "$work/g$i.wav")")
done
# One tempo for all the words, so that a pause of weight 1 lasts about $unit s.
tempo=$(calc "$spoken / ($span - $unit * $weight_sum)")
spoken=0
for i in "${!greeting[@]}"; do
  speak "g$i" "${greeting[$i]}" "$tempo"
  spoken=$(calc "$spoken + $(seconds "$work/g$i.wav")")
done
per_weight=$(calc "($span - $spoken) / $weight_sum")
args=("$work/g0.wav")
for i in "${!weights[@]}"; do
  args+=("$(calc "${weights[$i]} * $per_weight")" "$work/g$((i + 1)).wav")
done
"$fitter" 16 "$lead" "$out/16.wav" "${args[@]}"
made=$((made + 1))

# From 57 on: the English keys and greeting, then each voice's own words, as
# the vocabulary writes them, each said once in one utterance (so a teen or
# a word joined by و sounds as one word) and sped up from that for the
# faster paces.
declare -A speeds=([fast]=${paced_speeds[0]} [fastest]=${paced_speeds[1]})
word_lead=0.03
declare -A said  # voice and text: the word at its own pace
list=$("$speech_clips")
while IFS=$'\t' read -r id language pace key text; do
  [[ -n ${voices[$language]:-} && $pace =~ ^(normal|fast|fastest)$ && $key =~ ^[01]$ && -n $text ]] ||
    { echo "make_clips: speech_clips gave a line it should not: $id $language $pace $key $text" >&2; exit 1; }
  if [[ $pace == normal ]]; then
    read -ra voice <<<"${voices[$language]}"
    speak "c$id" "$text"
    said["$language $text"]=$work/c$id.wav
  else
    speed_up "${said["$language $text"]}" "$work/c$id.wav" "${speeds[$pace]}"
  fi
  "$fitter" "$id" "$word_lead" "$out/$id.wav" "$work/c$id.wav"
  made=$((made + 1))
done <<<"$list"
echo "make_clips: $made clips in $out"
