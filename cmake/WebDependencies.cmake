# SPDX-License-Identifier: GPL-3.0-or-later
# The libraries of the web build: WebAssembly builds of the same libraries, made from Debian's
# source packages by scripts/web-deps.sh into KELVORA_WEB_PREFIX. Each gets the imported target
# name the desktop build finds, so the layers' CMake files stay the same; what the browser does
# not need (curl, fontconfig, librsvg, threads) becomes an empty target.
set(KELVORA_WEB_PREFIX "" CACHE PATH "The WebAssembly libraries (scripts/web-deps.sh prints it)")
if(NOT EXISTS "${KELVORA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "KELVORA_WEB_PREFIX must name the libraries built by scripts/web-deps.sh")
endif()

function(kelvora_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(name IN LISTS ARGN)
    list(APPEND libs "${KELVORA_WEB_PREFIX}/lib/${name}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${KELVORA_WEB_PREFIX}/include;${KELVORA_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

kelvora_web_library(ZLIB::ZLIB libz.a)
kelvora_web_library(PkgConfig::SDL2 libSDL2.a)
kelvora_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a)
kelvora_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a libfreetype.a)
kelvora_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a)
kelvora_web_library(Vorbis::vorbisfile libvorbisfile.a libogg.a)
kelvora_web_library(box2d::box2d libbox2d.a)
kelvora_web_library(pugixml::pugixml libpugixml.a)
kelvora_web_library(nlohmann_json::nlohmann_json)
kelvora_web_library(PkgConfig::UTF8PROC libutf8proc.a)
kelvora_web_library(SQLite::SQLite3 libsqlite3.a)
kelvora_web_library(OpenSSL::Crypto libcrypto.a)
foreach(absent Threads::Threads Fontconfig::Fontconfig CURL::libcurl PkgConfig::RSVG)
  add_library(${absent} INTERFACE IMPORTED GLOBAL)
endforeach()
# libfreetype links zlib's inflate; SDL_ttf needs freetype after it.
set_property(TARGET PkgConfig::SDL2_TTF APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
# libc++ 13 holds the coroutine types in std::experimental (platform/scene/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The game catches a few exceptions (JSON, flags): the browser build keeps them working.
add_compile_options(-fexceptions)
