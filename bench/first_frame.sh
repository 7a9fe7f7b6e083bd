#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# From exec to the first frame of level 6-4 saved by --screenshot (1280x720), with the picture
# cache on disk cold (an empty cache folder each run) and warm (filled by the run before), beside
# the yardstick `kelvora --headless --frames 1` of the demo scene. Goals: cold <= 250 ms, warm
# <= 120 ms. Prints the median and the spread of each, and the peak memory of one run of each.
# Usage: bench/first_frame.sh [build dir] [runs]   (defaults build/release, 9)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-9}
kelvora="$build/app/kelvora"
[ -x "$kelvora" ] || { echo "no $kelvora: build it first"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KELVORA_DATA_DIR="$work/data"  # progress and settings stay out of the user's own folder

ms() { echo $(( $(date +%s%N) / 1000000 )); }
one() {  # cache folder, then the command's arguments; prints the wall milliseconds
  local cache=$1; shift
  local t0; t0=$(ms)
  KELVORA_CACHE_DIR="$cache" "$kelvora" "$@" >/dev/null 2>&1
  echo $(( $(ms) - t0 ))
}
stats() { sort -n | awk '{a[NR]=$1} END {printf "median %d ms (min %d, max %d, %d runs)", a[int((NR+1)/2)], a[1], a[NR], NR}'; }
peak() { KELVORA_CACHE_DIR="$1" /usr/bin/time -f '%M' "$kelvora" "${@:2}" 2>&1 >/dev/null | tail -1; }

level=(--headless --level 6-4 --frames 1 --size 1280x720 --screenshot "$work/shot.png")
floor=(--headless --frames 1 --scene Demo)

one "$work/warm" "${level[@]}" >/dev/null  # fills the warm cache
cold=(); warm=(); yard=()
for i in $(seq "$runs"); do
  cold+=("$(one "$work/cold-$i" "${level[@]}")")
  warm+=("$(one "$work/warm" "${level[@]}")")
  yard+=("$(one "$work/warm" "${floor[@]}")")
done
echo "level 6-4 first frame, cold cache: $(printf '%s\n' "${cold[@]}" | stats); peak $(peak "$work/cold-peak" "${level[@]}") KB"
echo "level 6-4 first frame, warm cache: $(printf '%s\n' "${warm[@]}" | stats); peak $(peak "$work/warm" "${level[@]}") KB"
echo "yardstick, demo scene, one frame:  $(printf '%s\n' "${yard[@]}" | stats)"
