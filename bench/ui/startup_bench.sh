#!/usr/bin/env bash
# Start-up and click-to-display figures of the calculator under Xvfb, side by
# side with Debian's galculator, kcalc, speedcrunch and xcalc, measured in one
# run by bench/ui/x_probe as an X client sees them:
#   first paint   exec to the first painted frame of the window
#   PSS, RSS      one second later
#   idle CPU      over the next five seconds
# Each program runs RUNS times (default 5), interleaved, after one warm-up
# run; the medians are compared (the fastest first paint is shown too: on a
# busy machine it says more about the program than about the machine). Then 200 clicks on the calculator's keys
# give the time from each button release to the repainted display.
#   bench/ui/startup_bench.sh [BUILD_DIR]    (default: build)
# Installs the four other calculators when they are missing (as root).
# The figures include the machine's noise: run it on a quiet machine, and
# mind that PSS shares libraries with any other Qt program running then.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/ui/xsession.sh"
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-5}
probe=$build/bin/x_probe
nimbrel=$build/bin/nimbrel
[[ -x $probe && -x $nimbrel ]] || { echo "build nimbrel and x_probe in $build first" >&2; exit 1; }

missing=()
for p in galculator kcalc speedcrunch x11-apps; do
  [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing ${missing[*]} for the comparison"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
XVFB_PID=
trap '[[ -n $XVFB_PID ]] && kill $XVFB_PID 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb "$work"

programs=(nimbrel galculator kcalc speedcrunch xcalc)
command_of() { [[ $1 == nimbrel ]] && echo "$nimbrel" || command -v "$1"; }

# One measurement of one program, appended to $work/<program>.
measure() {
  local name=$1 out
  # A fresh home each time: no program starts from a configuration it wrote.
  mkdir -p "$work/home-$name"
  out=$(HOME=$work/home-$name XDG_RUNTIME_DIR=$work "$probe" start "$(command_of "$name")" 2>/dev/null) || {
    echo "  $name: no painted window" >&2; return 0; }
  awk '{v[$1]=$2} END {print v["first_paint_ms"], v["pss_kb"], v["rss_kb"], v["idle_cpu_ms"]}' <<<"$out" >>"$work/$name"
}

echo "warming up (one run each) ..."
for name in "${programs[@]}"; do
  measure "$name"
  rm -f "$work/$name"
done
echo "measuring ($runs runs each, interleaved; about $((runs * ${#programs[@]} * 7 / 60 + 1)) minutes) ..."
for ((r = 1; r <= runs; r++)); do
  for name in "${programs[@]}"; do measure "$name"; done
done

calc() { awk "BEGIN {print $1}"; }
median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "nan"; else print (NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2)}'; }
declare -A paint pss rss cpu
printf '\n%-12s %14s %9s %10s %10s %14s\n' program "first paint ms" "(fastest)" "PSS MB" "RSS MB" "idle CPU ms/5s"
for name in "${programs[@]}"; do
  [[ -s $work/$name ]] || continue
  paint[$name]=$(cut -d' ' -f1 "$work/$name" | median)
  pss[$name]=$(cut -d' ' -f2 "$work/$name" | median)
  rss[$name]=$(cut -d' ' -f3 "$work/$name" | median)
  cpu[$name]=$(cut -d' ' -f4 "$work/$name" | median)
  printf '%-12s %14.1f %9.1f %10.1f %10.1f %14.0f\n' "$name" "${paint[$name]}" \
    "$(cut -d' ' -f1 "$work/$name" | sort -n | head -1)" \
    "$(calc "${pss[$name]} / 1024")" "$(calc "${rss[$name]} / 1024")" "${cpu[$name]}"
done

fastest= lightest=
for name in galculator kcalc speedcrunch; do
  [[ -n ${paint[$name]:-} ]] || continue
  [[ -z $fastest ]] || (($(calc "${paint[$name]} < ${paint[$fastest]}"))) && fastest=$name
  [[ -z $lightest ]] || (($(calc "${pss[$name]} < ${pss[$lightest]}"))) && lightest=$name
done
echo
if [[ -n $fastest ]]; then
  printf 'first paint / fastest toolkit calculator (%s): %.2f   (target <= 0.5)\n' "$fastest" \
    "$(calc "${paint[nimbrel]} / ${paint[$fastest]}")"
  printf 'PSS / lightest toolkit calculator (%s):         %.2f   (target <= 0.5)\n' "$lightest" \
    "$(calc "${pss[nimbrel]} / ${pss[$lightest]}")"
fi
if [[ -n ${paint[xcalc]:-} ]]; then
  printf 'first paint / xcalc:                                %.2f   (target <= 1.3)\n' \
    "$(calc "${paint[nimbrel]} / ${paint[xcalc]}")"
fi
others=$(grep -l libQt6Gui /proc/[0-9]*/maps 2>/dev/null | wc -l) || true
((others == 0)) || echo "note: $others other Qt 6 programs are running; they share Qt's pages and lower nimbrel's PSS"
printf 'idle CPU of nimbrel over 5 s:                       %s ms  (target 0)\n' "${cpu[nimbrel]}"

echo
echo "click to display (200 clicks):"
HOME=$work/home-nimbrel XDG_RUNTIME_DIR=$work "$probe" clicks 200 "$nimbrel" | sed 's/^/  /'
echo "  (target: 99th percentile under 16 ms)"
