# Debian packages with CPack: `cpack -G DEB` in a Release build configured with
# -DCMAKE_INSTALL_PREFIX=/usr makes kelvora_<version>_<arch>.deb (component "game") and
# kelvora-server_<version>_<arch>.deb (component "server"), their library dependencies computed
# by dpkg-shlibdeps. scripts/package-test.sh builds, checks (lintian) and runs them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VENDOR "The Kelvora team")
set(CPACK_PACKAGE_CONTACT "The Kelvora team <team@kelvora.io>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Kelvora team <team@kelvora.io>")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME kelvora)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# Found at run time, not linked: the fonts of every script and the link opener, and the
# libraries the game loads only when it needs them (dpkg-shlibdeps sees no link to them): curl
# with the protocol lists by name (7.85), SDL_mixer, librsvg with the size in pixels (2.52.5)
# and the cairo and GLib it draws with.
string(JOIN ", " CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
       fonts-comfortaa fonts-noto-core fonts-noto-cjk xdg-utils
       "libcurl4 (>= 7.85.0)" "libsdl2-mixer-2.0-0 (>= 2.0.4)" "librsvg2-2 (>= 2.52.5)"
       "libcairo2 (>= 1.2.4)" "libglib2.0-0 (>= 2.12.0)")
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "touch game for children about shapes, colours and first numbers
A little dino, steered up and down with one finger, catches the shapes a
witch wants while the forest scrolls by: a shape in a colour, or a number.
Points and stars change the witches in the forest. Learning exercises,
spoken prompts in English, Spanish and Catalan, texts in sixteen languages.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME kelvora-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "account and ads server of the Kelvora game
Keeps a child's progress for every device a parent links with an e-mail
address and a one-time code, and serves the game's in-house ads. SQLite
by default, PostgreSQL for many instances.")
set(server_control ${PROJECT_SOURCE_DIR}/dist/server/debian)
if(EXISTS ${server_control})
  file(GLOB server_control_files ${server_control}/*)
  set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${server_control_files})
  set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
endif()

# The Debian changelog of both packages.
string(TIMESTAMP stamp "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${PROJECT_BINARY_DIR}/dist/changelog.Debian
     "kelvora (${PROJECT_VERSION}-1) unstable; urgency=medium\n\n  * Release ${PROJECT_VERSION}.\n\n"
     " -- The Kelvora team <team@kelvora.io>  ${stamp}\n")
execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/dist/changelog.Debian)
foreach(pkg_component kelvora:game kelvora-server:server)
  string(REPLACE ":" ";" pc ${pkg_component})
  list(GET pc 0 pkg)
  list(GET pc 1 component)
  install(FILES ${PROJECT_BINARY_DIR}/dist/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${pkg}
          COMPONENT ${component})
endforeach()

include(CPack)
