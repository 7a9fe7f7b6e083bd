# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DROOT=<source tree> -P CheckLayers.cmake
#
# The layer rule, for headers as much as for sources: a file of a layer includes only files of
# the layers below it. Siblings (language and uianim; gameplay, menus, zone, online and ads) do
# not include each other. Inside platform/, each folder is a layer of its own with the same rule
# (ui above render: drawing reaches the interface only through render's Overlay). Game layers reach
# SDL, Box2D, curl and SQLite only through platform/. Prints one line per offending include and
# fails when there is any.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: give the tree to check with -DROOT=<folder>")
endif()

# Layer of a path relative to the tree ("core/X.h" -> core), or "" for a path outside every layer.
function(layer_of path out)
  if(path MATCHES "^(platform/(base|math|input|scene|services|audio|physics|ads|render|anim|ui))/")
    set(layer ${CMAKE_MATCH_1})
  elseif(path MATCHES "^online/protocol/")
    set(layer protocol)
  elseif(path MATCHES "^(platform|core|language|uianim|gameplay|menus|zone|online|ads|scenes|app|server|tools)/")
    set(layer ${CMAKE_MATCH_1})
  else()
    set(layer "")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# What each layer may include besides itself. The engine's folders, bottom up: base and math;
# input; scene; services, audio, physics and ads (siblings); render; anim and ui (siblings).
set(below_platform/base "")
set(below_platform/math "")
set(below_platform/input platform/base platform/math)
set(below_platform/scene ${below_platform/input} platform/input)
set(below_platform/services ${below_platform/scene} platform/scene)
set(below_platform/audio ${below_platform/services})
set(below_platform/physics ${below_platform/services})
set(below_platform/ads ${below_platform/services})
set(below_platform/render ${below_platform/services} platform/services platform/audio platform/physics platform/ads)
set(below_platform/anim ${below_platform/render} platform/render)
set(below_platform/ui ${below_platform/anim})
# A file directly in platform/ may use every engine folder.
set(engine_folders platform/base platform/math platform/input platform/scene platform/services platform/audio
  platform/physics platform/ads platform/render platform/anim platform/ui)
set(below_platform ${engine_folders})
set(below_protocol platform/base)
set(below_core ${engine_folders} platform protocol)
set(below_language ${below_core} core)
set(below_uianim ${below_core} core)
set(below_gameplay ${below_language} language uianim)
set(below_menus ${below_gameplay})
set(below_zone ${below_gameplay})
set(below_online ${below_gameplay})
set(below_ads ${below_gameplay})
set(below_scenes ${below_gameplay} gameplay menus zone online ads)
set(below_app ${below_scenes} scenes)
set(below_server platform/base protocol)
set(below_tools ${below_app} app)

# Libraries only the engine layer (and the server, and tools) may name.
set(engine_only_regex "^(SDL2?/|SDL[_A-Za-z0-9]*\\.h|box2d/|curl/|sqlite3\\.h)")
set(engine_layers ${engine_folders} platform server tools)

set(patterns "")
foreach(dir platform online core language uianim gameplay menus zone ads scenes app server tools)
  list(APPEND patterns "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.hpp" "${ROOT}/${dir}/*.cpp")
endforeach()
file(GLOB_RECURSE files RELATIVE "${ROOT}" LIST_DIRECTORIES false ${patterns})
set(violations 0)
foreach(file IN LISTS files)
  layer_of("${file}" from)
  if(from STREQUAL "")
    continue()
  endif()
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      layer_of("${target}" to)
      if(to STREQUAL "")
        # A path relative to the including file ("Local.h", "../gameplay/X.h").
        get_filename_component(dir "${file}" DIRECTORY)
        cmake_path(SET resolved NORMALIZE "${dir}/${target}")
        layer_of("${resolved}" to)
      endif()
      if(to STREQUAL "" OR to STREQUAL from)
        continue()
      endif()
      if(NOT to IN_LIST below_${from})
        message("${file}: includes ${target}: ${from} may not use ${to}")
        math(EXPR violations "${violations} + 1")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(target "${CMAKE_MATCH_1}")
      if(target MATCHES "${engine_only_regex}" AND NOT from IN_LIST engine_layers)
        message("${file}: includes <${target}>: only platform/ wraps that library")
        math(EXPR violations "${violations} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "CheckLayers: ${violations} include(s) break the layer rule")
endif()
message(STATUS "CheckLayers: every include keeps to the layer rule")
