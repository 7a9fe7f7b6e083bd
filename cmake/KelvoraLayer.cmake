# SPDX-License-Identifier: GPL-3.0-or-later
# kelvora_layer(NAME DIR <dir> [DEPS targets...] [EXCLUDE dirs...])
# One library per layer. Sources are every .cpp below DIR (except excluded sub-folders), so adding
# a class means adding its files, never editing a list. A layer with no sources yet is an
# INTERFACE library, so that layers above it can already name it.
# A browser backend is a file named after the desktop one with "Web" added (HttpClientWeb.cpp
# beside HttpClient.cpp, for the same header): the web build compiles it in place of its twin,
# the desktop build leaves it out.
set(KELVORA_WARNINGS -Wall -Wextra -Wpedantic -Werror $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor
    -Wno-missing-field-initializers
    # GCC 12 at -O3 reports false -Wrestrict errors inside std::string concatenation.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

function(kelvora_layer name)
  cmake_parse_arguments(L "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${L_DIR}/*.cpp")
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${L_DIR}/${ex}/")
  endforeach()
  set(chosen "")
  foreach(src IN LISTS sources)
    string(REGEX REPLACE "\\.cpp$" "Web.cpp" twin "${src}")
    if(src MATCHES "Web\\.cpp$")
      if(EMSCRIPTEN)
        list(APPEND chosen "${src}")
      endif()
    elseif(NOT EMSCRIPTEN OR NOT EXISTS "${twin}")
      list(APPEND chosen "${src}")
    endif()
  endforeach()
  set(sources ${chosen})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KELVORA_WARNINGS})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# kelvora_tests(NAME DIR <dir> DEPS targets...): one GoogleTest program per test folder.
function(kelvora_tests name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${T_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${KELVORA_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KELVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KELVORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT
    "KELVORA_SOURCE_DIR=${PROJECT_SOURCE_DIR};KELVORA_DATA_DIR=${PROJECT_BINARY_DIR}/test-data;KELVORA_CACHE_DIR=${PROJECT_BINARY_DIR}/test-cache;ASAN_OPTIONS=detect_leaks=1")
endfunction()
