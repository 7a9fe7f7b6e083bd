#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web game in headless Chromium, after scripts/web-build.sh: served by a real kelvora-server,
# the whole-game bot signs in and plays, a reload keeps the stars, a level is played, the title
# takes a touch, frames at 4:3 and 20:9 are drawn, the pictures match the desktop's, the game
# starts offline from its service worker; then, on a tablet in Japanese whose browser plays sound
# only after a gesture, sound waits for the first touch, the language panel draws CJK text, and a
# request the server never answers fails as on the desktop. Screenshots, the console and the logs land in build/web-test/.
#   scripts/web-test.sh [SERVER_BUILD_DIR]     (default build/release; built here when missing)
# Exit status 0 passed, 1 failed, 77 skipped (Chromium cannot start here).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -x "$build/server/kelvora-server" ] || [ ! -x "$build/tests/web-desktop-reference" ]; then
  [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target kelvora-server web-desktop-reference --parallel "${KELVORA_WEB_JOBS:-$(nproc)}"
fi
web=build/web
if [ ! -f "$web/sw.js" ]; then
  [ -f "$web/kelvora.js" ] || { echo "web-test: no web build in $web (run scripts/web-build.sh first)" >&2; exit 1; }
  bash scripts/web-package.sh "$web" build/web-play
  web=build/web-play
fi
rm -rf build/web-test
# The desktop's pixels of the pictures and lengths of the sounds, for the browser's to be compared
# with (the sounds as the web build packed them).
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} "$build/tests/web-desktop-reference" assets/pictures build/web-data/sounds \
  build/web-test/desktop 128 >/dev/null
exec python3 tests/web/game_test.py --server "$build/server/kelvora-server" --web "$web" --keep build/web-test \
  --desktop build/web-test/desktop
