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
install(FILES ${PROJECT_SOURCE_DIR}/assets/settings.json DESTINATION ${data_dest} COMPONENT game)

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

# Man pages from each program's --help, made after the program is built.
function(kelvora_man_page target section summary component)
  set(out ${PROJECT_BINARY_DIR}/man/${target}.${section}.gz)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target} -DSECTION=${section}
            "-DSUMMARY=${summary}" -DVERSION=${PROJECT_VERSION} -DOUTPUT=${out}
            -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Writing the man page of ${target}"
    VERBATIM)
  add_custom_target(man_${target} ALL DEPENDS ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()
kelvora_man_page(kelvora 6 "a touch game for children about shapes, colours and first numbers" game)
if(TARGET kelvora-server)
  kelvora_man_page(kelvora-server 8 "the Kelvora account and ads server" server)
endif()

# Debian wants a copyright notice and a changelog in every package's doc folder.
foreach(pkg kelvora kelvora-server)
  if(pkg STREQUAL "kelvora")
    set(component game)
  else()
    set(component server)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${pkg}
          COMPONENT ${component})
endforeach()
