#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Frame pacing in a real window under a virtual X display (Xvfb): a level played by the bot
# (`--autoplay`; 6-4 in normal mode lasts about a minute; played again should it end sooner) for a
# minute with `--frame-times`, once on a fresh picture cache and once more on the cache that
# filled; and in each minute, on the same display, the yardstick bench_pacing_yardstick, a bare
# SDL program presenting frames at the same rate with the same loop. For both: the frames, the intervals over 33 ms (a
# frame the screen showed twice or more) per minute, the longest interval and the median and
# 99th-percentile intervals; and the game's median and longest work a frame. Goal: at most 1
# interval over 33 ms per minute for the game.
# The machine's load average is printed beside them: on a busy machine both programs lose
# frames to the scheduler, which the yardstick's figure shows.
# Usage: bench/frame_pacing.sh [build dir] [seconds] [level] [mode F|N]
#        (default build/release 60 6-4 N)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seconds=${2:-60}
level=${3:-6-4}
mode=${4:-N}
kelvora="$build/app/kelvora"
yardstick="$build/bench/bench_pacing_yardstick"
if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (apt-get install xvfb)"
  exit 0
fi
for p in "$kelvora" "$yardstick"; do [ -x "$p" ] || { echo "no $p: build it first"; exit 1; }; done
scratch=$(mktemp -d)
# Progress, settings and the picture cache stay out of the user's own folders.
export KELVORA_DATA_DIR="$scratch/data" KELVORA_CACHE_DIR="$scratch/cache" SDL_AUDIODRIVER=dummy

display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "SKIPPED: no free X display number"; exit 0; }
# Wide enough for both windows side by side: the yardstick at the left edge, the game centred.
Xvfb "$display" -screen 0 3900x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display

# One minute: the game, one level after another until the minute is over (each run writes its
# own file; the first frame of a run has no interval, so the gap between two runs is not
# counted), and the yardstick beside it. Files: $scratch/TAG-game-N.csv, $scratch/TAG-yardstick.csv.
minute() {
  local tag=$1
  (
    end=$(( $(date +%s) + seconds ))
    run=0
    game=""
    trap 'if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi' EXIT
    while [ "$(date +%s)" -lt "$end" ]; do
      run=$((run + 1))
      "$kelvora" --size 1280x720 --scene Gameplay --level "$level" --mode "$mode" --autoplay \
        --frame-times "$scratch/$tag-game-$run.csv" >/dev/null 2>"$scratch/$tag-game-$run.log" &
      game=$!
      # Stopped at the end of the minute if still playing (it writes its file on SIGTERM).
      while kill -0 "$game" 2>/dev/null && [ "$(date +%s)" -lt "$end" ]; do sleep 0.2; done
      kill "$game" 2>/dev/null || true
      wait "$game" 2>/dev/null || true
      game=""
    done
  ) &
  local games=$!
  "$yardstick" 1280 720 "$seconds" "$scratch/$tag-yardstick.csv" 2>"$scratch/$tag-yardstick.log"
  wait "$games"
}

report() {  # name, files...
  local name=$1; shift
  awk -F, -v name="$name" '
    FNR == 1 { next }
    { frames++; work[frames] = $2 }
    $3 != "" { n++; iv[n] = $3; total += $3; if ($3 > 33) over++; if ($3 > longest) longest = $3 }
    # The interval after the first frame of a run holds the first drawing of the scene.
    $1 == 1 && $3 > 33 { first++ }
    function sorted_at(a, count, q,   i, j, t, k) {
      for (i = 2; i <= count; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
      k = int(q * count); if (k < 1) k = 1; return a[k]
    }
    END {
      if (n == 0) { printf "%s: no frames\n", name; exit 1 }
      minutes = total / 60000
      printf "%s: %d frames over %.1f s; intervals over 33 ms: %d (%.2f per minute, %d of them after a first frame); longest %.1f ms",
             name, frames, total / 1000, over, over / minutes, first, longest
      for (i = 1; i <= n; i++) c[i] = iv[i]
      med = sorted_at(c, n, 0.5); for (i = 1; i <= n; i++) c[i] = iv[i]; p99 = sorted_at(c, n, 0.99)
      printf "; median %.2f ms, 99th percentile %.2f ms", med, p99
      for (i = 1; i <= frames; i++) d[i] = work[i]
      wmed = sorted_at(d, frames, 0.5); wmax = 0; for (i = 1; i <= frames; i++) if (work[i] > wmax) wmax = work[i]
      printf "; work median %.2f ms, longest %.1f ms\n", wmed, wmax
    }' "$@"
}
for tag in cold warm; do
  # cold: a first play, every picture made from its drawing as it first shows; warm: the same
  # minute again, the pictures read from the cache the first one filled.
  minute $tag
  if [ $tag = cold ]; then
    grep -h -m1 'Display: drawing with' "$scratch"/cold-game-1.log | sed 's/^.*Display: /game: /' || true
  fi
  echo "$tag picture cache; load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  report "  game (level $level $mode, $(ls "$scratch"/$tag-game-*.csv | wc -l) runs)" "$scratch"/$tag-game-*.csv
  report "  yardstick (bare SDL window)" "$scratch/$tag-yardstick.csv"
done
