# What `cmake --install` puts where (GNUInstallDirs): the game and the server, the
# game's assets under share/aimwell/, and on Linux the desktop entry, icons, AppStream
# metainfo, manual pages, the server's systemd unit and the licences. The build tree
# mirrors the installed layout for the assets, so a built game runs in place.

# <build>/app/aimwell finds <build>/app/<relative data dir> as an installed one finds
# <prefix>/share/aimwell: a link to the source tree's assets (a copy where links fail).
get_filename_component(AIMWELL_BUILD_ASSET_DIR "${CMAKE_BINARY_DIR}/app/${AIMWELL_RELATIVE_DATA_DIR}" ABSOLUTE)
if(NOT EXISTS "${AIMWELL_BUILD_ASSET_DIR}")
  get_filename_component(asset_parent "${AIMWELL_BUILD_ASSET_DIR}" DIRECTORY)
  file(MAKE_DIRECTORY "${asset_parent}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/assets" "${AIMWELL_BUILD_ASSET_DIR}" SYMBOLIC COPY_ON_ERROR)
endif()

install(TARGETS aimwell RUNTIME DESTINATION ${AIMWELL_GAME_BINDIR} COMPONENT game)
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/aimwell COMPONENT game)
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # Linux installs the licences as share/doc/<package>/copyright (cmake/Packaging.cmake).
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
endif()
if(TARGET aimwell-server)
  # A daemon: sbin, and its manual in section 8.
  install(TARGETS aimwell-server RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR} COMPONENT server)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(pkg ${PROJECT_SOURCE_DIR}/packaging)
  install(FILES ${pkg}/aimwell.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  install(FILES ${pkg}/com.aimwell.Aimwell.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
  install(FILES ${pkg}/icons/aimwell.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          COMPONENT game)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${pkg}/icons/aimwell-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME aimwell.png COMPONENT game)
  endforeach()

  # The manual pages are written by the programs themselves (--man), from the table that
  # also prints their --help; a cross build runs them through its emulator.
  function(aimwell_man_page target section component)
    # The emulator's words travel as one argument, '|' between them.
    string(REPLACE ";" "|" emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
    set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${target}.${section}.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} "-DPROGRAM=$<TARGET_FILE:${target}>" "-DEMULATOR=${emulator}"
              -DOUTPUT=${page} -P ${PROJECT_SOURCE_DIR}/cmake/WriteManPage.cmake
      DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/WriteManPage.cmake
      COMMENT "Writing the manual page ${target}(${section})" VERBATIM)
    add_custom_target(${target}_man ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
  endfunction()
  aimwell_man_page(aimwell 6 game)
  # Everything the install rules take, built: a packaging tree configured with
  # CMAKE_SKIP_INSTALL_ALL_DEPENDENCY builds only this before cpack.
  add_custom_target(aimwell_install_inputs DEPENDS aimwell aimwell_man)
  if(TARGET aimwell-server)
    aimwell_man_page(aimwell-server 8 server)
    add_dependencies(aimwell_install_inputs aimwell-server aimwell-server_man)
    configure_file(${pkg}/aimwell-server.service.in ${CMAKE_CURRENT_BINARY_DIR}/aimwell-server.service @ONLY)
    # Relative to the prefix: /usr/lib/systemd/system for a package (merged /usr).
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/aimwell-server.service DESTINATION lib/systemd/system COMPONENT server)
  endif()
endif()
