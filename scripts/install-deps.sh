#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that Kelvora needs for one or more purposes, each a list in
# scripts/deps/PURPOSE.list (one package a line):
#   build     building the game and the server and running them (./play); the default
#   test      the test suite and the benchmarks (./test adds it to build)
#   package   building and checking the Debian packages (scripts/package-test.sh)
#   scripts/install-deps.sh [PURPOSE...]
# Idempotent: packages already present are left alone, and apt is only asked when one is missing.
set -euo pipefail
lists=$(cd "$(dirname "$0")/deps" && pwd)
[ $# -gt 0 ] || set -- build

packages=()
for purpose in "$@"; do
  list="$lists/$purpose.list"
  [ -f "$list" ] || { echo "install-deps.sh: no list for '$purpose' (have: $(cd "$lists" && ls ./*.list | sed 's|^\./||; s|\.list$||' | tr '\n' ' '))" >&2; exit 2; }
  while read -r p _; do
    [ -n "$p" ] && [ "${p#\#}" = "$p" ] && packages+=("$p")
  done <"$list"
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
