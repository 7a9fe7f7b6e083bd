#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time from exec to the first frame on disk: `kelvora --headless --frames 1 --screenshot` beside a
# bare SDL program drawing one frame of the same size (bench_bare_window), in the same run.
# Usage: bench/first_frame_bare.sh [BUILD_DIR] [RUNS]   (a Release tree; default build/release, 10)
set -euo pipefail
build=${1:-build/release}
runs=${2:-10}
size=1280x720
cmake --build "$build" --target kelvora bench_bare_window >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ms() { # median milliseconds of a command run $runs times
  local t=()
  for _ in $(seq "$runs"); do
    local a b
    a=$(date +%s%N)
    "$@" >/dev/null 2>&1
    b=$(date +%s%N)
    t+=($(((b - a) / 1000000)))
  done
  printf '%s\n' "${t[@]}" | sort -n | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'
}
export KELVORA_DATA_DIR="$tmp/data"
bare=$(ms "$build/bench/bench_bare_window" 1280 720 "$tmp/bare.bmp")
game=$(ms "$build/app/kelvora" --headless --size "$size" --frames 1 --screenshot "$tmp/game.png")
echo "first frame at $size, median of $runs: bare SDL ${bare} ms, kelvora ${game} ms" \
     "(ratio $(awk -v g="$game" -v b="$bare" 'BEGIN {printf "%.1f", (b > 0 ? g / b : 0)}'); goal 250 ms)"
