# CPack: the packages made from the install rules (cmake/Install.cmake). Linux: two
# Debian packages, `aimwell` (the game, component "game") and `aimwell-server` (the
# server and its systemd unit, component "server"). Make them from a configured tree:
#   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DAIMWELL_GAME_BINDIR=games
#   cmake --build build-release
#   (cd build-release && cpack -G DEB)
# (scripts/ci-package.sh does this and checks the packages.)
# Other generators (a ZIP for Windows) are set up in this file too.

set(CPACK_PACKAGE_NAME aimwell)
set(CPACK_PACKAGE_VENDOR "The Aimwell developers")
set(CPACK_PACKAGE_CONTACT "The Aimwell developers <packages@aimwell.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://aimwell.example.org/")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
# Installed programs carry no debugging symbols (the build tree keeps them).
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_COMPONENT_GAME_DISPLAY_NAME "Aimwell")
set(CPACK_COMPONENT_SERVER_DISPLAY_NAME "Aimwell server")

# --- Debian
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# Dependencies are what the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(deb ${PROJECT_SOURCE_DIR}/packaging/debian)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME aimwell)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# A package's description: its first line is the synopsis.
set(CPACK_COMPONENT_GAME_DESCRIPTION "first-person aim trainer
Aimwell is a first-person aim trainer. Pick one of five training modes
(Flicking, Tracking, Switching, Headshot, Strafing), shoot humanoid bots for
60 seconds, and see your final score, kills and accuracy with a graph of your
last sessions of that mode. It matches your own game's sensitivity and field
of view and has seven eye-training exercises.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME aimwell-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION games)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "online service of the Aimwell aim trainer
aimwell-server keeps Aimwell's global leaderboards, anonymous players,
analytics events, reviews and ad creatives, over HTTP and JSON, in SQLite
or Redis. The package runs it as a systemd service (aimwell-server.service)
under a user of its own, with its database in /var/lib/aimwell-server.")
# The unit is enabled and started on installation and stopped on removal, as
# debhelper's dh_installsystemd would do it.
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${deb}/aimwell-server/postinst ${deb}/aimwell-server/prerm
                                              ${deb}/aimwell-server/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian's documentation files, per package: copyright (both licences), the changelog,
# and the lintian overrides that say why a check does not apply.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9nc ${deb}/changelog.Debian > ${changelog}
    DEPENDS ${deb}/changelog.Debian VERBATIM)
  add_custom_target(aimwell_changelog ALL DEPENDS ${changelog})
  add_dependencies(aimwell_install_inputs aimwell_changelog)
  foreach(component game server)
    if(component STREQUAL "game")
      set(package aimwell)
    else()
      set(package aimwell-server)
    endif()
    install(FILES ${deb}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
            COMPONENT ${component})
    install(FILES ${deb}/${package}.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
            RENAME ${package} COMPONENT ${component})
  endforeach()
endif()

include(CPack)
