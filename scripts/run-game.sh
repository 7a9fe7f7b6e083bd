#!/usr/bin/env bash
# Starts the local account server (when built) beside the game, and stops it when the game ends.
set -uo pipefail
build=$1; shift
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "No display found: the game needs a window. To run without one, use:"
  echo "  $build/app/kelvora --headless --frames 600 --screenshot out.png"
  exit 1
fi
server_pid=
if [ -x "$build/server/kelvora-server" ]; then
  mkdir -p "$HOME/.local/share/kelvora/server"
  KELVORA_SERVER_DEVELOPMENT=true "$build/server/kelvora-server" --data "$HOME/.local/share/kelvora/server" \
    >"$HOME/.local/share/kelvora/server/server.log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null' EXIT
  # A moment for it to listen, so the game's first requests (clock, sign-in check) find it.
  for _ in $(seq 30); do (exec 3<>/dev/tcp/127.0.0.1/8470) 2>/dev/null && break; sleep 0.1; done
fi
"$build/app/kelvora" "$@"
