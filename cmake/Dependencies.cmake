# SPDX-License-Identifier: GPL-3.0-or-later
# System libraries, all from Debian packages (scripts/install-deps.sh installs them). Each is
# asked for only when the part that uses it is built: the server's (Boost, libpq) with
# KELVORA_SERVER, GoogleTest with KELVORA_TESTS, Google Benchmark with KELVORA_BENCH.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(box2d REQUIRED)
find_package(Fontconfig REQUIRED)
# The tests' loopback HTTP servers run on Boost.Beast too.
if(KELVORA_SERVER OR KELVORA_TESTS)
  find_package(Boost 1.74 REQUIRED)
endif()
if(KELVORA_SERVER)
  find_package(PostgreSQL REQUIRED)
endif()
if(KELVORA_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(KELVORA_BENCH)
  find_package(benchmark REQUIRED)
endif()

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
# SDL_mixer, curl and librsvg: the game loads them at run time; it compiles against their headers.
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
# SVG pictures: librsvg rasterizes the game's art about five times faster than SDL_image, with
# the same pixels (bench/rasterizers/compare.sh).
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
# Screenshots: PNG files deflated with zlib (libpng-dev brings zlib1g-dev).
find_package(ZLIB REQUIRED)
