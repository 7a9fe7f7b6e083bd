#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU the game costs on screens that keep moving a little, in a real window under a virtual X
# display (Xvfb), drawn with the software renderer at 1280x720: the game process and the X
# server, each in per cent of one core over the same seconds.
#   - title: the title screen (the dragon bouncing, its dust); goal <= 2 % for the game;
#   - forest: the forest menu after a tap on Play; goal <= 4 %;
#   - film: the first-run film; goal <= 15 %.
# Beside them, the yardstick of the same run: bench_pacing_yardstick, a bare SDL window drawn by the
# software renderer and presented whole 60 times a second through the same X server.
# Usage: bench/screen_cpu.sh [BUILD_DIR] [SECONDS] [PROGRAM]
#   (default build/release, 10 s, BUILD_DIR/app/kelvora; PROGRAM compares another build of the game)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seconds=${2:-10}
kelvora=${3:-$build/app/kelvora}
[ -x "$kelvora" ] || { echo "no $kelvora: build it first"; exit 1; }
bare="$build/bench/bench_pacing_yardstick"
. bench/virtual_display.sh
start_virtual_display 1280x720
scratch=$(mktemp -d)
# Progress, settings and the picture cache stay out of the user's own folders.
export KELVORA_DATA_DIR="$scratch/data" KELVORA_CACHE_DIR="$scratch/cache"

game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
percent() { echo "scale=1; ($2 - $1) * 100 / $hz / $seconds" | bc; }

# Starts a command in the window, waits `settle` seconds, then prints the CPU of it and of the
# X server over the next $seconds: "game % X %".
measure() {
  local settle=$1
  shift
  DISPLAY=$display SDL_AUDIODRIVER=dummy "$@" >"$scratch/log" 2>&1 &
  game=$!
  sleep "$settle"
  if ! kill -0 "$game" 2>/dev/null; then
    echo "the program ended early:" >&2
    tail -5 "$scratch/log" >&2
    exit 1
  fi
  local g0 x0 g1 x1
  g0=$(ticks "$game") x0=$(ticks "$xvfb")
  sleep "$seconds"
  g1=$(ticks "$game") x1=$(ticks "$xvfb")
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
  echo "$(percent "$g0" "$g1") $(percent "$x0" "$x1")"
}

report() {  # name, goal (or -), "game X"
  set -- "$1" "$2" $3
  local goal=""
  [ "$2" != "-" ] && goal=" (goal <= $2 %)"
  printf '  %-8s %5s %% of a core%s, X server %5s %%\n' "$1" "$3" "$goal" "$4"
}

echo "CPU over $seconds s at 1280x720, software renderer, under Xvfb:"
# A fresh data folder: the start-up scene hands over to the first-run film (28 s long).
film=$(measure 3 "$kelvora" --renderer software)
# The film has been seen: the game now opens on its title.
title=$(measure 3 "$kelvora" --renderer software)
# Play tapped on the title (frame 120): the camera flies to the forest and stays there.
printf '120 tap 0.52 0.38\n' >"$scratch/play.txt"
forest=$(measure 6 "$kelvora" --renderer software --input "$scratch/play.txt")
report title 2 "$title"
report forest 4 "$forest"
report film 15 "$film"
if [ -x "$bare" ]; then
  report "bare" "-" "$(measure 1 "$bare" 1280 720 $((seconds + 10)) "$scratch/yardstick.csv")"
  echo "  (bare: an SDL window presented whole 60 times a second, the yardstick)"
fi
