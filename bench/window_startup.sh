#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game in a real window under a virtual X display (Xvfb):
#   - from exec to the first picture shown in the window (read from the game's log line, which
#     carries the system clock), for the default renderer and for --renderer software;
#   - CPU of the whole process on a still screen (the exercise hub, where nothing moves until it
#     is touched), over 10 s, in per cent of one core; goal <= 3 %; and, for comparison, on the
#     forest menu, whose pictures keep moving.
# Beside them, the same figures for `kelvora --headless --frames 1` of an empty scene, the floor
# of starting the program at all.
# Usage: bench/window_startup.sh [build dir]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
kelvora="$build/app/kelvora"
[ -x "$kelvora" ] || { echo "no $kelvora: build it first"; exit 1; }
. bench/virtual_display.sh
start_virtual_display 1280x720
scratch=$(mktemp -d)
# Progress, settings and the picture cache stay out of the user's own folders.
export KELVORA_DATA_DIR="$scratch/data" KELVORA_CACHE_DIR="$scratch/cache"

trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT

now_ms() { date +%s%3N; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

first_picture() {  # renderer -> ms from exec to the first picture in the window
  local log; log=$(mktemp)
  local start; start=$(now_ms)
  DISPLAY=$display SDL_AUDIODRIVER=dummy "$kelvora" --renderer "$1" --frames 30 >"$log" 2>&1 || true
  local shown; shown=$(grep -o 'at [0-9]* ms of the system clock' "$log" | grep -o '[0-9]*' | head -1)
  grep -m1 'Display: drawing with' "$log" | sed 's/^/    /'
  rm -f "$log"
  [ -n "$shown" ] && echo $((shown - start)) || echo "none"
}

cpu_of() {  # renderer, extra flags -> % of a core over 10 s
  DISPLAY=$display SDL_AUDIODRIVER=dummy "$kelvora" --renderer "$1" "${@:2}" >/dev/null 2>&1 &
  local pid=$!
  sleep 2  # start-up (and the hand-over from the start-up scene)
  local a; a=$(ticks $pid)
  sleep 10
  local b; b=$(ticks $pid)
  kill $pid; wait $pid 2>/dev/null || true
  echo "scale=2; ($b - $a) * 100 / $hz / 10" | bc
}

floor_ms() {
  local start; start=$(now_ms)
  "$kelvora" --headless --frames 1 --scene Demo >/dev/null 2>&1
  echo $(( $(now_ms) - start ))
}

runs=5
for renderer in auto software; do
  echo "renderer $renderer:"
  times=()
  for _ in $(seq $runs); do times+=("$(first_picture $renderer | tail -1)"); done
  printf '  exec to first picture in the window (ms, %d runs): %s\n' $runs "${times[*]}"
  echo "  CPU on a still screen (exercise hub) over 10 s: $(cpu_of $renderer --scene ZonaDidactica) % of a core"
  echo "  CPU on the forest menu (moving) over 10 s: $(cpu_of $renderer) % of a core"
done
floors=()
for _ in $(seq $runs); do floors+=("$(floor_ms)"); done
printf 'yardstick, kelvora --headless --frames 1 of an empty scene (ms, %d runs): %s\n' $runs "${floors[*]}"
