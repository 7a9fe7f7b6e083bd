#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the local account server (when built) beside the game, and stops it when the game ends.
# The server listens on $KELVORA_SERVER_PORT (default 8470); the game is pointed at that port
# for its account, ads and analytics addresses unless they are set already.
set -uo pipefail
build=$1; shift
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "No display found: the game needs a window. To run without one, use:"
  echo "  $build/app/kelvora --headless --frames 600 --screenshot out.png"
  exit 1
fi
server_pid=
if [ -x "$build/server/kelvora-server" ]; then
  port=${KELVORA_SERVER_PORT:-8470}
  base=http://127.0.0.1:$port
  export KELVORA_SERVER_BASE_URL=${KELVORA_SERVER_BASE_URL:-$base}
  export KELVORA_ADS_BASE_URL=${KELVORA_ADS_BASE_URL:-$base}
  export KELVORA_ANALYTICS_BASE_URL=${KELVORA_ANALYTICS_BASE_URL:-$base}
  mkdir -p "$HOME/.local/share/kelvora/server"
  KELVORA_SERVER_DEVELOPMENT=true "$build/server/kelvora-server" --data "$HOME/.local/share/kelvora/server" \
    --port "$port" >"$HOME/.local/share/kelvora/server/server.log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null' EXIT
  # A moment for it to listen, so the game's first requests (clock, sign-in check) find it.
  listening=false
  for _ in $(seq 30); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then listening=true; break; fi
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  if $listening; then
    echo "run-game: the account server listens on port $port"
  else
    echo "run-game: the account server does not answer on port $port (log: $HOME/.local/share/kelvora/server/server.log)"
  fi
fi
"$build/app/kelvora" "$@"
