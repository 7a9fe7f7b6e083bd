# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE_DIR=... -DOUTPUT=... [-DREVISION=...] -P SourceRevision.cmake
# Writes the header that names the source revision the programs were built from: REVISION when
# given (a package build), else the Git commit of SOURCE_DIR ("+" when the tree has changes),
# else "unknown". The file is only rewritten when the revision changes.
cmake_minimum_required(VERSION 3.25)
if(NOT REVISION)
  execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE REVISION OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR REVISION STREQUAL "")
    set(REVISION unknown)
  else()
    execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes ERROR_QUIET)
    if(NOT changes STREQUAL "")
      string(APPEND REVISION "+")
    endif()
  endif()
endif()
set(text "// Written by cmake/SourceRevision.cmake.\n#define KELVORA_SOURCE_REVISION \"${REVISION}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
