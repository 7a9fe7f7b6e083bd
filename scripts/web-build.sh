#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web game into build/web/ (the same program as the desktop's, for WebAssembly):
#   scripts/web-build.sh
# 1. installs what it needs (scripts/install-web-deps.sh: Debian's emscripten, Chromium ...),
# 2. builds the libraries from Debian's sources once (scripts/web-deps.sh, cached by version),
# 3. makes the generated data natively (voice, music, effects, puzzle pieces) and stages the
#    game's data folder with its fonts,
# 4. builds the program with em++ into build/web/raw/ (kelvora.js, kelvora.wasm, kelvora.data,
#    the fonts fetched on demand, index.html),
# 5. packages it for serving (scripts/web-package.sh, when present) or copies it to build/web/.
# KELVORA_WEB_NATIVE_TREE names a native build tree to take the generated data from (default
# build/web-native, configured here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${KELVORA_WEB_JOBS:-$(nproc)}
out=build/web
raw=$out/raw
stage=build/web-data
tree=build/web-wasm
native=${KELVORA_WEB_NATIVE_TREE:-build/web-native}
started=$(date +%s)
say() { echo "web-build: $*" >&2; }

bash scripts/install-deps.sh build web
bash scripts/install-web-deps.sh
. scripts/web-env.sh
prefix=$(bash scripts/web-deps.sh)

say "generated data (native tools in $native)"
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVORA_TESTS=OFF -DKELVORA_BENCH=OFF >/dev/null
fi
cmake --build "$native" --parallel "$jobs" --target generated_sounds piece_pictures

say "staging the data folder in $stage"
rm -rf "$stage"
mkdir -p "$stage/XML" "$stage/pictures" "$stage/sounds" "$stage/fonts"
cp XML/*.xml "$stage/XML/"
cp -r assets/pictures/. "$stage/pictures/"
rm -rf "$stage/pictures/test"
cp -r "$native/generated/pictures/." "$stage/pictures/"
# The sounds as the desktop installs them (Ogg Vorbis, decoded by the same libvorbisfile).
cp -r "$native/generated-assets/sounds/." "$stage/sounds/"
find "$stage/sounds" -name .generado -delete
# The settings of the page: the local server's address becomes the page's own origin.
python3 - "$root/assets/settings.json" "$stage/settings.json" <<'PY'
import json, sys
def rewrite(v):
    if isinstance(v, dict):
        return {k: rewrite(x) for k, x in v.items()}
    if isinstance(v, str) and v.startswith("http://127.0.0.1:8470"):
        return "page-origin" + v[len("http://127.0.0.1:8470"):]
    return v
json.dump(rewrite(json.load(open(sys.argv[1]))), open(sys.argv[2], "w"), indent=2)
PY
# Fonts: the rounded Latin and Cyrillic face in the data, the CJK one fetched when first needed.
cp /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf "$stage/fonts/"
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
echo "NotoSansCJK-Regular.ttc ja ko zh" > "$stage/fonts/on-demand.txt"

say "building the program with em++ (libraries in $prefix)"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
emcmake cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DKELVORA_WEB_PREFIX="$prefix" -DKELVORA_WEB_DATA="$root/$stage" >/dev/null
# The data package is remade on every build (its files are not tracked as link inputs).
rm -f "$tree/app/kelvora.js"
cmake --build "$tree" --parallel "$jobs" --target kelvora

rm -rf "$raw"
mkdir -p "$raw"
cp "$tree/app/kelvora.js" "$tree/app/kelvora.wasm" "$tree/app/kelvora.data" "$raw/"
cp "$cjk" "$raw/"
cp app/web/index.html "$raw/index.html"

if [ -f scripts/web-package.sh ]; then
  bash scripts/web-package.sh "$raw" "$out"
else
  find "$out" -maxdepth 1 -type f -delete
  cp "$raw"/* "$out/"
fi
say "done in $(( $(date +%s) - started )) s: $out (open index.html from a web server)"
ls -l "$raw" >&2
