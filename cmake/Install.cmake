# SPDX-License-Identifier: GPL-3.0-or-later
# Where `cmake --install` puts the game (component "game"), after the Filesystem Hierarchy
# Standard: the program in bin/, its data in share/kelvora/ (found relative to the program), the
# desktop entry, icons, AppStream metainfo, man page and copyright notice where desktops and
# package tools look for them. The server's own rules are in server/CMakeLists.txt (component
# "server").
include(GNUInstallDirs)
set(KELVORA_APP_ID io.kelvora.Kelvora)
set(data_dest ${CMAKE_INSTALL_DATADIR}/kelvora)
set(dist ${PROJECT_SOURCE_DIR}/dist/game)

# Under /usr (a distribution package) a game's program goes to /usr/games, as Debian's policy
# asks; anywhere else to bin/. The program finds its data at ../share/kelvora from either.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(game_bindir_default games)
else()
  set(game_bindir_default ${CMAKE_INSTALL_BINDIR})
endif()
set(KELVORA_GAME_BINDIR ${game_bindir_default} CACHE STRING "Where the game's program is installed, under the prefix")
install(TARGETS kelvora RUNTIME DESTINATION ${KELVORA_GAME_BINDIR} COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/XML/ DESTINATION ${data_dest}/XML COMPONENT game
        FILES_MATCHING PATTERN "*.xml")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/pictures/ DESTINATION ${data_dest}/pictures COMPONENT game
        PATTERN "test" EXCLUDE)
# Made at build time: puzzle pieces, voice, music and effects.
install(DIRECTORY ${PROJECT_BINARY_DIR}/generated/pictures/ DESTINATION ${data_dest}/pictures COMPONENT game)
install(DIRECTORY ${PROJECT_BINARY_DIR}/generated-assets/sounds/ DESTINATION ${data_dest}/sounds COMPONENT game
        PATTERN ".generado" EXCLUDE)
# Installed, the game names no server of ours: the shipped defaults lose the development
# addresses and salt, and the system's settings file (/etc/kelvora/game.json) names the servers
# of this computer, if any.
set(installed_settings ${PROJECT_BINARY_DIR}/dist/settings.json)
add_custom_command(
  OUTPUT ${installed_settings}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/assets/settings.json -DOUTPUT=${installed_settings}
          -P ${PROJECT_SOURCE_DIR}/cmake/InstalledSettings.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/settings.json ${PROJECT_SOURCE_DIR}/cmake/InstalledSettings.cmake
  VERBATIM)
add_custom_target(installed_settings ALL DEPENDS ${installed_settings})
install(FILES ${installed_settings} DESTINATION ${data_dest} COMPONENT game)
install(FILES ${dist}/game.json DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/kelvora COMPONENT game)

install(FILES ${dist}/${KELVORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
configure_file(${dist}/${KELVORA_APP_ID}.metainfo.xml ${PROJECT_BINARY_DIR}/dist/${KELVORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/${KELVORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${dist}/${KELVORA_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT game)
foreach(size IN LISTS KELVORA_ICON_SIZES)
  install(FILES ${PROJECT_BINARY_DIR}/generated/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KELVORA_APP_ID}.png COMPONENT game)
endforeach()

# Man pages, written as pages in dist/man; the server's lists every setting from its own table.
function(kelvora_man_page target section component)
  set(out ${PROJECT_BINARY_DIR}/man/${target}.${section}.gz)
  set(template ${PROJECT_SOURCE_DIR}/dist/man/${target}.${section}.in)
  set(program "")
  set(depends ${template} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake)
  if(ARGN)
    set(program "-DPROGRAM=$<TARGET_FILE:${target}>")
    list(APPEND depends ${target})
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${template} -DVERSION=${PROJECT_VERSION} -DOUTPUT=${out} ${program}
            -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${depends}
    COMMENT "Writing the man page ${target}(${section})"
    VERBATIM)
  add_custom_target(man_${target} ALL DEPENDS ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()
kelvora_man_page(kelvora 6 game)
if(TARGET kelvora-server)
  kelvora_man_page(kelvora-server 8 server WITH_SETTINGS)
endif()
