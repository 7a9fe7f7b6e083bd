# SPDX-License-Identifier: GPL-3.0-or-later
# The layer rule as part of the build: CheckLayers.cmake reads every include of every layer and
# the build stops on one that reaches up or sideways. It runs again whenever a source changes.
set(layer_rule_sources "")
foreach(dir platform online core language uianim gameplay menus zone ads scenes app server tools)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/${dir}/*.h" "${PROJECT_SOURCE_DIR}/${dir}/*.hpp" "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
  list(APPEND layer_rule_sources ${found})
endforeach()
set(layer_rule_stamp "${PROJECT_BINARY_DIR}/layer-rule.checked")
add_custom_command(
  OUTPUT "${layer_rule_stamp}"
  COMMAND "${CMAKE_COMMAND}" -DROOT=${PROJECT_SOURCE_DIR} -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake"
  COMMAND "${CMAKE_COMMAND}" -E touch "${layer_rule_stamp}"
  DEPENDS ${layer_rule_sources} "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake"
  COMMENT "Checking that every include keeps to the layer rule"
  VERBATIM)
add_custom_target(layer_rule ALL DEPENDS "${layer_rule_stamp}")

if(KELVORA_TESTS)
  add_test(NAME layer_rule COMMAND "${CMAKE_COMMAND}" -DROOT=${PROJECT_SOURCE_DIR}
           -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake")
  add_test(NAME layer_rule_reports_planted_faults COMMAND "${CMAKE_COMMAND}"
           -DWORK=${PROJECT_BINARY_DIR}/layer-rule-selftest -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayersSelfTest.cmake")
endif()
