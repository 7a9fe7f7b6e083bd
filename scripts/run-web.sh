#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ./play --web: builds the web game and the account server, packages the game for serving and
# starts the local server with it under /play/; Ctrl+C stops it.
#   WEB_PORT (default 8470), KELVORA_SERVER_BIND (default 127.0.0.1) choose where it listens.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVORA_TESTS=OFF -DKELVORA_BENCH=OFF >/dev/null
cmake --build "$build" --target kelvora-server --parallel "$(nproc)"
if [ ! -f scripts/web-build.sh ]; then
  echo "scripts/web-build.sh is not in this checkout yet: the web build cannot be made here." >&2
  exit 1
fi
bash scripts/web-build.sh
# The web build's own output is packaged beside it (hashed names, compressed copies, the
# manifest and the service worker); a build that packages itself is served as it is.
web=build/web
if [ ! -f "$web/sw.js" ]; then
  [ -f "$web/kelvora.js" ] || { echo "no web build found in $web" >&2; exit 1; }
  bash scripts/web-package.sh "$web" build/web-play
  web=build/web-play
fi
data="$HOME/.local/share/kelvora/server"
mkdir -p "$data"
port=${WEB_PORT:-8470}
host=${KELVORA_SERVER_BIND:-127.0.0.1}
[ "$host" = 0.0.0.0 ] && host=127.0.0.1
echo
echo "The web game: open http://$host:$port/play/ in a browser (Ctrl+C stops the server)."
echo "One-time sign-in codes are written to $data/outbox/."
KELVORA_SERVER_DEVELOPMENT=true KELVORA_SERVER_WEB_ROOT="$PWD/$web" \
  exec "$build/server/kelvora-server" --data "$data" --port "$port"
