# The Windows zip (cpack -G ZIP in the build folder): aimwell.exe, the DLLs it loads
# and the shipped files in assets\ beside it. The game looks for its assets beside the
# executable, so the unpacked folder runs from wherever it is put.
install(TARGETS aimwell RUNTIME DESTINATION .)
install(FILES ${AIMWELL_WINDOWS_DLLS} DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION assets)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME aimwell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_PACKAGE_FILE_NAME aimwell-${PROJECT_VERSION}-windows-x86_64)
# One top folder in the zip, named as the zip.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
