#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the web build needs beyond scripts/install-deps.sh: Debian's emscripten, the
# tools that configure the libraries' sources, headless Chromium for the browser checks, and a
# deb-src entry for the archive the machine already uses, so `apt-get source` can fetch the
# libraries' Debian sources. Idempotent: apt is asked only when something is missing.
set -euo pipefail

packages=(
  emscripten binaryen nodejs dpkg-dev
  cmake ninja-build make perl tcl ccache pkg-config xz-utils
  chromium brotli
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# The deb-src entry mirrors the machine's own deb822 entry (same archive, suites and key), so the
# sources are those of the binary packages installed here.
sources=/etc/apt/sources.list.d/debian.sources
src_list=/etc/apt/sources.list.d/kelvora-web-src.sources
need_update=0
if [ ! -f "$src_list" ]; then
  if [ -f "$sources" ]; then
    sed -n '/^Types:/,/^$/p' "$sources" | sed 's/^Types:.*/Types: deb-src/' > /tmp/kelvora-src.$$
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /tmp/kelvora-src.$$
    src_list=/etc/apt/sources.list.d/kelvora-web-src.list
  else
    echo "install-web-deps: no apt source list to copy for deb-src" >&2
    exit 1
  fi
  "${sudo_cmd[@]}" install -m 644 /tmp/kelvora-src.$$ "$src_list"
  rm -f /tmp/kelvora-src.$$
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# A nodejs from another archive (nodesource) satisfies the need for node without the package name.
if command -v node >/dev/null; then
  missing=("${missing[@]/nodejs}")
fi
missing=($(printf '%s\n' "${missing[@]}" | grep -v '^$' || true))

if [ $need_update -eq 1 ] || [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
