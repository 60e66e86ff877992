# The espeak-ng voice of each language the clips speak, for make_clips.sh and
# word_phonemes.sh (sourced by both, so the phoneme table follows a change).
# Arabic: a higher variant whose fundamental glides about 260 to 350 Hz.
# English: the same variant, pitch and rate, whose fundamental matches it.
# shellcheck disable=SC2034
declare -A voices=([ar]="-v ar+f3 -p 90 -s 150" [en]="-v en-us+f3 -p 90 -s 150")
