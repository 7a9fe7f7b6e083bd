#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Holds the container image's runtime stage to the server it runs: every library the installed
# server links resolves to a Debian package that the stage installs (or that the base image has),
# the stage installs no library the server does not link, and the image's user can read the
# settings. Where a Docker daemon answers, it also builds the image and asks its /health.
#   scripts/check-dockerfile.sh SERVER_BINARY [DOCKERFILE]
set -euo pipefail
binary=${1:?usage: check-dockerfile.sh SERVER_BINARY [DOCKERFILE]}
src=$(cd "$(dirname "$0")/.." && pwd)
dockerfile=${2:-$src/dist/server/Dockerfile}
fail() { echo "check-dockerfile: FAILED: $*" >&2; exit 1; }

# The last stage, from its FROM on, with continued lines joined.
runtime=$(awk '/^FROM /{stage=""} {stage = stage $0 "\n"} END {printf "%s", stage}' "$dockerfile" | sed -e ':a' -e '/\\$/N; s/\\\n//; ta')
base=$(sed -n 's/^FROM \([^ ]*\).*/\1/p' <<<"$runtime")
installed=$(grep -o 'apt-get install [^&]*' <<<"$runtime" | tr ' ' '\n' | grep -v '^-\|^apt-get$\|^install$\|^$' | sort -u)
# What a Debian slim image already has: the required packages and what apt needs.
given=$( { dpkg-query -W -f='${Package} ${Priority}\n' | awk '$2 == "required" {print $1}'
           dpkg-query -W -f='${Depends}\n' apt | tr ',|' '\n\n' | sed 's/(.*//; s/ //g'; } | sort -u)

needed=()
while read -r soname; do
  path=$(ldd "$binary" | awk -v s="$soname" '$1 == s {print $3}')
  [ -n "$path" ] || fail "$soname, which the server links, is not found here"
  package=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1) ||
    package=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
  [ -n "$package" ] || fail "$path belongs to no Debian package"
  needed+=("$package")
done < <(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for package in "${needed[@]}"; do
  grep -qx "$package" <<<"$installed" && continue
  grep -qx "$package" <<<"$given" && continue
  fail "the server needs $package, which the runtime stage ($base) does not install"
done
for package in $(grep '^lib' <<<"$installed"); do
  printf '%s\n' "${needed[@]}" | grep -qx "$package" || fail "the runtime stage installs $package, which the server does not link"
done
echo "check-dockerfile: the image has every library package the server needs: $(printf '%s ' "${needed[@]}" | tr ' ' '\n' | sort -u | tr '\n' ' ')"

# The image's user reads the settings: the file is handed to the user's group with group read.
user=$(sed -n 's/^USER \([^ ]*\).*/\1/p' <<<"$runtime" | tail -1)
[ -n "$user" ] || fail "the runtime stage names no USER"
grep -q "chown root:$user /etc/kelvora/server.json" <<<"$runtime" && grep -q "chmod 0640 /etc/kelvora/server.json" <<<"$runtime" ||
  fail "the runtime stage does not give /etc/kelvora/server.json to $user's group"
grep -q "useradd.*--user-group.* $user\$\|useradd.*--user-group.* $user " <<<"$runtime" ||
  fail "the image's user $user has no group of its own"

if ! command -v docker >/dev/null || ! timeout 10 docker info >/dev/null 2>&1; then
  echo "check-dockerfile: no Docker daemon answers here: the image build and its /health are skipped"
  exit 0
fi
tag=kelvora-server-check:$$
docker build -q -f "$dockerfile" -t "$tag" "$src" >/dev/null || fail "docker build"
trap 'docker rm -f "$name" >/dev/null 2>&1; docker rmi "$tag" >/dev/null 2>&1' EXIT
name=kelvora-server-check-$$
docker run -d --name "$name" -p 127.0.0.1::8470 -e KELVORA_SERVER_SALT=Ch3ckSt \
  -e KELVORA_SERVER_CODE_KEY=check-code-key-0123456789abcdef "$tag" >/dev/null || fail "docker run"
port=$(docker port "$name" 8470/tcp | head -1 | sed 's/.*://')
for _ in $(seq 1 50); do
  curl -fsS "http://127.0.0.1:$port/health" >/dev/null 2>&1 && { echo "check-dockerfile: the container answers /health"; exit 0; }
  sleep 0.2
done
docker logs "$name" | tail -20
fail "the container does not answer /health"
