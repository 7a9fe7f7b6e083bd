#!/usr/bin/env bash
# Builds the Debian packages of a Release tree, checks them with lintian, unpacks them into a
# throw-away root, moves the source and build trees out of reach, and runs what was installed:
# the game headless from another folder, and the server through its health check and one whole
# sign-in (mail, registration, code from the outbox, login).
#   scripts/package-test.sh BUILD_DIR     (configured with -DCMAKE_INSTALL_PREFIX=/usr)
set -euo pipefail
build=$(cd "${1:?usage: package-test.sh BUILD_DIR}" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/kelvora-package-test.XXXXXX)
server_pid=
away=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [ -n "$away" ] && [ -d "$away" ] && mv "$away" "$src"
  rm -rf "$work"
}
trap cleanup EXIT
step() { echo "package-test: $*"; }
fail() { echo "package-test: FAILED: $*" >&2; exit 1; }

step "building the packages"
(cd "$build" && rm -f ./*.deb && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
game_deb=$(ls "$build"/kelvora_*.deb)
server_deb=$(ls "$build"/kelvora-server_*.deb)
cp "$game_deb" "$server_deb" "$work/"

if command -v lintian >/dev/null; then
  step "lintian"
  # Errors fail the run; warnings are listed.
  lintian --fail-on error "$work"/*.deb ||
    fail "lintian found errors"
else
  step "lintian is not installed: skipped (scripts/install-deps.sh installs it)"
fi

root="$work/root"
for deb in "$work"/*.deb; do dpkg -x "$deb" "$root"; done
[ -x "$root/usr/games/kelvora" ] && [ -x "$root/usr/bin/kelvora-server" ] || fail "programs not installed"
# Nothing of the build machine may be compiled into the programs.
if grep -q -F "$src" "$root/usr/games/kelvora" "$root/usr/bin/kelvora-server"; then
  fail "a program names the source tree $src"
fi

# From here on the source and build trees are out of reach.
away="$src.out-of-reach.$$"
mv "$src" "$away"
run="$work/elsewhere"
mkdir -p "$run/data" "$run/server"
cd "$run"

step "the installed server"
salt=Pk7z2Qw
cat >"$run/server.json" <<JSON
{"salt": "$salt", "code_key": "package-test-code-key-0123456789abcdef", "mail_to_outbox": true}
JSON
"$root/usr/bin/kelvora-server" --version
"$root/usr/bin/kelvora-server" --data "$run/server" --config "$run/server.json" --port 0 >"$run/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 1 100); do
  port=$(sed -n 's/.*listening on [0-9.]*:\([0-9]*\).*/\1/p' "$run/server.log" | head -1)
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$port" ] || { cat "$run/server.log"; fail "the server did not start"; }
base="http://127.0.0.1:$port"
curl -fsS "$base/health" >/dev/null || fail "health check"

cs() { printf '%s' "$1$salt" | sha1sum | cut -c1-40; }
post() { curl -fsS "$base/kvuser/$1" "${@:2}"; }
mail="parent+kelvora@example.org"
device=$(printf '%s' "package-test-device" | sha1sum | cut -c1-40)
post kv-mail.php --data-urlencode "mail=$mail" -d "cs=$(cs "$mail")" -d lang=en | grep -q '"result":"no"' ||
  fail "a new address has an account"
post kv-reg.php --data-urlencode "mail=$mail" -d accepts_privacy=true -d "cs=$(cs "${mail}true")" -d lang=en |
  grep -q '"result":"ok"' || fail "registration"
code=
for _ in $(seq 1 50); do
  mailfile=$(ls -t "$run/server/outbox"/*.eml 2>/dev/null | head -1 || true)
  [ -n "$mailfile" ] && code=$(grep -o '[0-9]\{6\}' "$mailfile" | head -1) && [ -n "$code" ] && break
  sleep 0.1
done
[ -n "$code" ] || fail "no code mail in the outbox"
otp=$(post kv-otp.php --data-urlencode "mail=$mail" -d "otp=$code" -d "device=$device" -d model=ci -d app=2 \
  -d "cs=$(cs "$mail$code${device}2")")
passkey=$(printf '%s' "$otp" | sed -n 's/.*"passkey":"\([^"]*\)".*/\1/p')
[ -n "$passkey" ] || fail "the code was refused: $otp"
login=$(post kv-login.php --data-urlencode "mail=$mail" -d "passkey=$passkey" -d "device=$device" -d app=2 \
  -d "cs=$(cs "$mail$passkey${device}2")")
printf '%s' "$login" | grep -q "\"cs\":\"$(cs "ok$device")\"" || fail "login: $login"
step "the installed game, headless, from $run"
"$root/usr/games/kelvora" --version
KELVORA_DATA_DIR="$run/data" KELVORA_SERVER_BASE_URL="$base" KELVORA_ADS_BASE_URL="$base" \
  KELVORA_ANALYTICS_BASE_URL="$base" "$root/usr/games/kelvora" --headless --frames 60 --screenshot "$run/x.png" \
  >"$run/game.log" 2>&1 || { cat "$run/game.log"; fail "the installed game did not run"; }
grep -q "(installed)" "$run/game.log" || { cat "$run/game.log"; fail "the game did not take its installed data"; }
[ -s "$run/x.png" ] || fail "no screenshot"
# Against the installed server (ads, analytics). Two seconds in, the menu's pictures and texts come from the installed data, with no error.
KELVORA_DATA_DIR="$run/data" KELVORA_SERVER_BASE_URL="$base" KELVORA_ADS_BASE_URL="$base" \
  KELVORA_ANALYTICS_BASE_URL="$base" "$root/usr/games/kelvora" --headless --frames 150 --screenshot "$run/menu.png" \
  >"$run/game.log" 2>&1 || { cat "$run/game.log"; fail "the installed game did not run"; }
if grep -q "^\[error\]" "$run/game.log"; then cat "$run/game.log"; fail "the installed game logged errors"; fi
[ "$(stat -c %s "$run/menu.png")" -gt 10000 ] || fail "the menu screenshot is blank"

step "all passed"
