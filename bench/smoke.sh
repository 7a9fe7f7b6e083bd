#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark once, quickly (a few iterations each), so that one that errors or crashes
# fails: CI's check that the benchmarks still run on today's code. Figures are not judged here.
# Google Benchmark programs report errors in their JSON ("error_occurred"), not in their exit
# status, so both are read. bench/first_frame.sh and bench/first_frame_bare.sh run with one run
# each, and bench/server_fleet.sh in its quick mode (it skips, saying why, without nginx, wrk or
# PostgreSQL); the programs with their own drivers (bench_server_load, the window scripts,
# bench/server_http.sh) are left to be run by hand.
# Usage: bench/smoke.sh [build dir]   (a tree with the benchmarks built; default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export KELVORA_BENCH_QUICK=1 KELVORA_DATA_DIR="$out/data" KELVORA_CACHE_DIR="$out/cache" SDL_AUDIODRIVER=dummy
failed=()
for src in bench/*.cpp; do
  grep -q 'BENCHMARK(' "$src" || continue
  name=bench_$(basename "$src" .cpp)
  program="$build/bench/$name"
  if [ ! -x "$program" ]; then
    echo "$name: not built"
    failed+=("$name")
    continue
  fi
  start=$(date +%s)
  if ! "$program" --benchmark_min_time=0.01 --benchmark_out="$out/$name.json" --benchmark_out_format=json \
      >"$out/$name.log" 2>&1; then
    echo "$name: exited with an error"; tail -20 "$out/$name.log"
    failed+=("$name")
  elif grep -q '"error_occurred": true' "$out/$name.json"; then
    echo "$name: a benchmark reported an error:"
    grep -B3 -A1 '"error_occurred": true' "$out/$name.json" | grep -E '"name"|"error_message"'
    failed+=("$name")
  else
    echo "$name: ran ($(( $(date +%s) - start )) s)"
  fi
done
for script in first_frame.sh first_frame_bare.sh; do
  if ! bash "bench/$script" "$build" 1 >"$out/$script.log" 2>&1; then
    echo "$script: failed"; tail -20 "$out/$script.log"
    failed+=("$script")
  else
    echo "$script: ran"
  fi
done
if ! bash bench/server_fleet.sh "$build" >"$out/server_fleet.log" 2>&1; then
  echo "server_fleet.sh: failed"; tail -20 "$out/server_fleet.log"
  failed+=("server_fleet.sh")
else
  last=$(tail -1 "$out/server_fleet.log")
  case "$last" in *skipped*) echo "server_fleet.sh: $last" ;; *) echo "server_fleet.sh: ran" ;; esac
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "benchmarks that failed: ${failed[*]}"
  exit 1
fi
echo "every benchmark ran"
