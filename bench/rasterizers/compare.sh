#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Speed and agreement of SDL_image and librsvg on the game's SVG pictures (see compare.cpp).
# Needs librsvg2-dev; skips with the reason when it is missing.
# Usage: bench/rasterizers/compare.sh [folder for side-by-side pictures of the largest differences]
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! pkg-config --exists librsvg-2.0; then
  echo "SKIPPED: librsvg2-dev is not installed (apt-get install librsvg2-dev)"
  exit 0
fi
out=${1:-$(mktemp -d)}
mkdir -p "$out"
bin=$(mktemp)
c++ -O2 -std=c++20 bench/rasterizers/compare.cpp -o "$bin" $(pkg-config --cflags --libs sdl2 SDL2_image librsvg-2.0 cairo)
"$bin" assets/pictures "$out"
echo "side-by-side pictures (SDL_image left, librsvg right) of those differing over 1 %: $out"
rm -f "$bin"
