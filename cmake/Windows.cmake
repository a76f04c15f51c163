# The Windows build (cmake/x86_64-w64-mingw32.cmake): the game and its tests, no
# server. Every program lands in one folder with the DLLs it loads, so the tests run
# under Wine as the zip's aimwell.exe runs on Windows: from its own folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# SDL2 and libepoxy from the library prefix; the thread library of the -posix runtime.
file(GLOB AIMWELL_WINDOWS_DLLS ${AIMWELL_MINGW_PREFIX}/bin/*.dll)
find_file(AIMWELL_WINPTHREAD_DLL libwinpthread-1.dll PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
list(APPEND AIMWELL_WINDOWS_DLLS ${AIMWELL_WINPTHREAD_DLL})
file(COPY ${AIMWELL_WINDOWS_DLLS} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

# Windows 10 and later; the Unicode forms of the system's calls.
add_compile_definitions(_WIN32_WINNT=0x0A00 UNICODE _UNICODE)
# gmtime_r and localtime_r (the log's and the records' times).
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS)

# The shipped files beside the programs, where the game looks first (as in the zip).
file(COPY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/assets)
