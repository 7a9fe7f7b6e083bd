#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libraries of the web game for WebAssembly from Debian's source packages (apt-get
# source), once: the result is cached outside the checkout under a key made of the source
# versions and this script, so a second build (or another checkout) reuses it.
#   scripts/web-deps.sh            builds what is missing and prints the prefix on stdout
#   scripts/web-deps.sh --prefix   prints the prefix the current sources and script map to
# KELVORA_WEB_DEPS_CACHE names another cache folder (default ~/.cache/kelvora/web-deps).
# Emscripten's own "ports" are never used: they would download from the internet.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${KELVORA_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvora/web-deps}
jobs=${KELVORA_WEB_JOBS:-$(nproc)}

log() { echo "web-deps: $*" >&2; }
# shellcheck source=scripts/web-env.sh
. "$here/web-env.sh"

# Source package -> the version apt would fetch (from the local package lists, no download).
sources=(zlib libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer box2d pugixml nlohmann-json3
         utf8proc sqlite3 openssl libogg libvorbis)
declare -A version
for p in "${sources[@]}"; do
  v=$(apt-get source --print-uris -qq "$p" 2>/dev/null | sed -n "s/^'[^']*' \([^ ]*\.dsc\) .*/\1/p" | head -1)
  if [ -z "$v" ]; then
    log "apt cannot find the source package $p (is the deb-src entry there? scripts/install-web-deps.sh adds it)"
    exit 1
  fi
  version[$p]=${v%.dsc}
done
emver=$(emcc -dumpversion 2>/dev/null || echo unknown)
key=$( { for p in "${sources[@]}"; do echo "${version[$p]}"; done; echo "emcc $emver"
         cat "$0"; } | sha256sum | cut -c1-16)
prefix=$cache/$key
if [ "${1:-}" = "--prefix" ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  log "libraries cached in $prefix"
  echo "$prefix"
  exit 0
fi

log "building the libraries for WebAssembly into $prefix (once; several minutes)"
mkdir -p "$cache"
work=$(mktemp -d "$cache/.build-$key.XXXXXX")
trap '[ "${KELVORA_WEB_KEEP:-}" ] || rm -rf "$work"' EXIT
stage=$work/prefix
mkdir -p "$stage/include" "$stage/lib"

(cd "$work" && apt-get source -qq "${sources[@]}" >"$work/apt-source.log" 2>&1) || {
  cat "$work/apt-source.log" >&2
  exit 1
}
src() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

cflags="-O2 -g0"
cm() {  # source folder, then CMake options
  local s=$1; shift
  emcmake cmake -S "$s" -B "$s/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_INSTALL_PREFIX="$stage" \
    -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$s/web-configure.log" 2>&1 ||
    { tail -40 "$s/web-configure.log" >&2; return 1; }
  cmake --build "$s/web-build" -j "$jobs" >"$s/web-build.log" 2>&1 || { tail -40 "$s/web-build.log" >&2; return 1; }
  cmake --install "$s/web-build" >/dev/null
}

step() { log "$1"; }

step "zlib"
s=$(src zlib)
# zlib's CMake wants a file the Debian tarball leaves out; its configure script builds it.
(cd "$s" && CFLAGS="$cflags" emconfigure ./configure --static --prefix="$stage" >web.log 2>&1 &&
  emmake make -j "$jobs" libz.a >>web.log 2>&1 && emmake make install >>web.log 2>&1) ||
  { tail -30 "$s/web.log" >&2; exit 1; }

step "libogg and libvorbis (the decoder only: libvorbis with vorbisfile)"
# A handful of C files each: compiled as they stand (their CMake checks fail under emcmake), with
# the one header libogg's configure would write.
o=$(src libogg)
v=$(src libvorbis)
mkdir -p "$stage/include/ogg" "$stage/include/vorbis"
sed -e 's/@INCLUDE_INTTYPES_H@/0/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/0/' \
    -e 's/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/; s/@USIZE32@/uint32_t/' \
    -e 's/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' "$o/include/ogg/config_types.h.in" \
    >"$stage/include/ogg/config_types.h"
cp "$o/include/ogg/ogg.h" "$o/include/ogg/os_types.h" "$stage/include/ogg/"
cp "$v/include/vorbis/codec.h" "$v/include/vorbis/vorbisfile.h" "$stage/include/vorbis/"
vorbis_c=(mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 floor0 res0
          mapping0 registry codebook sharedbook lookup bitrate vorbisfile)
{ printf '%s\n' "$o/src/framing.c" "$o/src/bitwise.c"; printf "$v/lib/%s.c\n" "${vorbis_c[@]}"; } |
  xargs -P "$jobs" -I{} emcc $cflags -I"$stage/include" -I"$v/lib" -w -c {} -o {}.o
emar rcs "$stage/lib/libogg.a" "$o/src/framing.c.o" "$o/src/bitwise.c.o"
vorbis_o=("${vorbis_c[@]/#/$v/lib/}")
emar rcs "$stage/lib/libvorbisfile.a" "${vorbis_o[@]/%/.c.o}"

step "SDL2"
cm "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

step "freetype"
cm "$(src freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$stage"

step "SDL2_ttf"
cm "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2_DIR="$stage/lib/cmake/SDL2"

step "SDL2_image"
cm "$(src libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
  -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_BMP=ON -DSDL2_DIR="$stage/lib/cmake/SDL2"

step "SDL2_mixer"
cm "$(src libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$stage/lib/cmake/SDL2"

step "Box2D"
cm "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

step "pugixml"
cm "$(src pugixml)" -DPUGIXML_BUILD_TESTS=OFF

step "nlohmann-json"
cm "$(src nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON

step "utf8proc"
cm "$(src utf8proc)" -DUTF8PROC_ENABLE_TESTING=OFF

step "SQLite"
s=$(src sqlite3)
# The Debian source is SQLite's tree: the amalgamation is generated natively (tclsh), then compiled.
(cd "$s" && mkdir -p native && cd native && ../configure >../web.log 2>&1 && make sqlite3.c >>../web.log 2>&1) ||
  { tail -30 "$s/web.log" >&2; exit 1; }
emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=1 \
  -DSQLITE_DQS=0 -c "$s/native/sqlite3.c" -o "$s/sqlite3.o"
emar rcs "$stage/lib/libsqlite3.a" "$s/sqlite3.o"
cp "$s/native/sqlite3.h" "$s/native/sqlite3ext.h" "$stage/include/"

step "OpenSSL (libcrypto)"
s=$(src openssl)
(cd "$s" && CC=emcc AR=emar RANLIB=emranlib CFLAGS="$cflags" ./Configure linux-generic32 no-asm no-threads \
    no-shared no-dso no-engine no-afalgeng no-async no-sock no-ui-console no-tests \
    --prefix="$stage" --libdir=lib >web.log 2>&1 &&
  make -j "$jobs" build_generated >>web.log 2>&1 && make -j "$jobs" libcrypto.a >>web.log 2>&1) ||
  { tail -30 "$s/web.log" >&2; exit 1; }
cp "$s/libcrypto.a" "$stage/lib/"
cp -r "$s/include/openssl" "$stage/include/"

{ for p in "${sources[@]}"; do echo "${version[$p]}"; done; echo "emcc $emver"; } >"$stage/VERSIONS"
touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
log "libraries ready in $prefix"
echo "$prefix"
