# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DWORK=<scratch folder> -P CheckLayersSelfTest.cmake
#
# Plants includes that break the layer rule in a small tree and checks that CheckLayers.cmake
# names every one of them, fails, and passes the same tree once they are gone.

cmake_minimum_required(VERSION 3.25)
if(NOT WORK)
  message(FATAL_ERROR "CheckLayersSelfTest: give a scratch folder with -DWORK=<folder>")
endif()
set(tree "${WORK}/layers-tree")
file(REMOVE_RECURSE "${tree}")

# Allowed: downward includes, includes within a layer, local includes, standard headers, SDL
# in the engine.
file(WRITE "${tree}/core/Bien.h" "#pragma once\n#include \"platform/scene/Component.h\"\n#include \"core/Formas.h\"\n#include <vector>\n")
file(WRITE "${tree}/gameplay/Bien.h" "#pragma once\n#include \"core/Formas.h\"\n#include \"language/Idiomas.h\"\n#include \"uianim/BarraProgreso.h\"\n")
file(WRITE "${tree}/scenes/Bien.cpp" "#include \"gameplay/LevelManager.h\"\n#include \"menus/MenuManager.h\"\n")
file(WRITE "${tree}/platform/render/Bien.cpp" "#include <SDL2/SDL.h>\n#include \"platform/base/Log.h\"\n#include \"platform/services/Resources.h\"\n")
file(WRITE "${tree}/platform/ui/Bien.h" "#pragma once\n#include \"platform/render/Overlay.h\"\n#include \"platform/physics/Physics2D.h\"\n#include \"Graphic.h\"\n")
file(WRITE "${tree}/tools/gen/Bien.cpp" "#include \"Local.h\"\n#include \"app/App.h\"\n")
file(WRITE "${tree}/server/Bien.cpp" "#include \"online/protocol/Form.h\"\n#include \"platform/base/Hash.h\"\n#include <sqlite3.h>\n")

# Each planted fault and the line that must name it.
set(faults
  "core/Arriba.h|#include \"gameplay/LevelManager.h\"|core/Arriba.h: includes gameplay/LevelManager.h: core may not use gameplay"
  "gameplay/Lado.h|#  include \"menus/MenuManager.h\"|gameplay/Lado.h: includes menus/MenuManager.h: gameplay may not use menus"
  "language/Lado.h|#include \"uianim/BarraProgreso.h\"|language/Lado.h: includes uianim/BarraProgreso.h: language may not use uianim"
  "online/protocol/Arriba.h|#include \"core/DataManager.h\"|online/protocol/Arriba.h: includes core/DataManager.h: protocol may not use core"
  "online/Lado.cpp|#include \"ads/AdManager.h\"|online/Lado.cpp: includes ads/AdManager.h: online may not use ads"
  "server/Arriba.cpp|#include \"platform/render/Camera.h\"|server/Arriba.cpp: includes platform/render/Camera.h: server may not use platform/render"
  "platform/render/Arriba.cpp|#include \"platform/ui/UiSystem.h\"|platform/render/Arriba.cpp: includes platform/ui/UiSystem.h: platform/render may not use platform/ui"
  "platform/render/Rodeo.h|#include \"../ui/Graphic.h\"|platform/render/Rodeo.h: includes ../ui/Graphic.h: platform/render may not use platform/ui"
  "platform/scene/Arriba.h|#include \"platform/render/Camera.h\"|platform/scene/Arriba.h: includes platform/render/Camera.h: platform/scene may not use platform/render"
  "platform/ui/Lado.h|#include \"platform/anim/Animator.h\"|platform/ui/Lado.h: includes platform/anim/Animator.h: platform/ui may not use platform/anim"
  "platform/physics/Lado.cpp|#include \"platform/audio/AudioClip.h\"|platform/physics/Lado.cpp: includes platform/audio/AudioClip.h: platform/physics may not use platform/audio"
  "platform/base/Arriba.h|#include \"platform/math/Vector2.h\"|platform/base/Arriba.h: includes platform/math/Vector2.h: platform/base may not use platform/math"
  "platform/Arriba.h|#include \"core/KelvoraManager.h\"|platform/Arriba.h: includes core/KelvoraManager.h: platform may not use core"
  "menus/Motor.cpp|#include <SDL2/SDL.h>|menus/Motor.cpp: includes <SDL2/SDL.h>: only platform/ wraps that library"
  "zone/Motor.h|#include <box2d/box2d.h>|zone/Motor.h: includes <box2d/box2d.h>: only platform/ wraps that library"
  "core/Rodeo.h|#include \"../gameplay/LevelManager.h\"|core/Rodeo.h: includes ../gameplay/LevelManager.h: core may not use gameplay")
foreach(fault IN LISTS faults)
  string(REPLACE "|" ";" parts "${fault}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  file(WRITE "${tree}/${file}" "#pragma once\n${include}\n")
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${tree} -P "${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "CheckLayersSelfTest: a tree with planted faults passed:\n${out}")
endif()
foreach(fault IN LISTS faults)
  string(REPLACE "|" ";" parts "${fault}")
  list(GET parts 2 expected)
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "CheckLayersSelfTest: not reported: ${expected}\n--- output:\n${out}")
  endif()
endforeach()
string(FIND "${out}" "Bien." at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "CheckLayersSelfTest: an allowed include was reported:\n${out}")
endif()

foreach(fault IN LISTS faults)
  string(REPLACE "|" ";" parts "${fault}")
  list(GET parts 0 file)
  file(REMOVE "${tree}/${file}")
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${tree} -P "${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "CheckLayersSelfTest: the clean tree failed:\n${out}${err}")
endif()
file(REMOVE_RECURSE "${tree}")
message(STATUS "CheckLayersSelfTest: every planted fault was reported")
