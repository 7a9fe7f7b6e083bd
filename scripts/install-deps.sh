#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kelvora need.
# Idempotent: packages already present are left alone, and apt is only asked when one is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  librsvg2-dev libpng-dev zlib1g-dev
  libbox2d-dev libpugixml-dev nlohmann-json3-dev libssl-dev libcurl4-openssl-dev
  libsqlite3-dev sqlite3 libutf8proc-dev libboost-dev libboost-system-dev libpq-dev
  libfontconfig-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  espeak-ng sox libsox-fmt-base xdg-utils
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-comfortaa
  postgresql wrk nginx-light
  dpkg-dev lintian appstream
)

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
