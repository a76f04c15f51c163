# What the web build uses in place of the system's packages: the four libraries built
# by scripts/web-libs.sh, the header-only libraries from the system (linked into one
# folder, so no other system header is on the path), the compatibility headers for
# what emscripten's libc++ 13 lacks (engine/compat), and the threads and exception
# flags every object shares. Included by the top-level CMakeLists.txt when EMSCRIPTEN.
if(NOT EXISTS "${AIMWELL_WEB_LIBS}/libsdl2/lib/libSDL2.a")
  message(FATAL_ERROR "The web libraries are not in ${AIMWELL_WEB_LIBS}: run scripts/setup.sh --web")
endif()

# Threads: the store's commits, the analytics writer and the HTTP worker keep their
# threads in the browser (docs/WEB.md, "Threads"); every object is built with -pthread.
# em++ ignores exceptions unless asked: a throw would end the game.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)

set(web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir glm nlohmann stb)
  if(EXISTS "/usr/include/${dir}" AND NOT EXISTS "${web_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(aimwell_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
                                           INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${L_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${L_LIBS}")
endfunction()

set(libs "${AIMWELL_WEB_LIBS}")
# SDL2's folder comes first: emcc has an SDL 1.2 include folder of its own.
aimwell_web_library(PkgConfig::SDL2 INCLUDES "${libs}/libsdl2/include/SDL2" LIBS "${libs}/libsdl2/lib/libSDL2.a")
aimwell_web_library(PkgConfig::BULLET INCLUDES "${libs}/bullet/include/bullet"
  LIBS "${libs}/bullet/lib/libBulletDynamics.a;${libs}/bullet/lib/libBulletCollision.a;${libs}/bullet/lib/libLinearMath.a")
aimwell_web_library(PkgConfig::FREETYPE INCLUDES "${libs}/freetype/include/freetype2"
  LIBS "${libs}/freetype/lib/libfreetype.a")
aimwell_web_library(PkgConfig::SQLITE3 INCLUDES "${libs}/sqlite3/include" LIBS "${libs}/sqlite3/lib/libsqlite3.a")
# WebGL2 is OpenGL ES 3.0: the GL headers are emscripten's; compat/web/epoxy/gl.h
# answers epoxy's two questions for it.
aimwell_web_library(PkgConfig::EPOXY INCLUDES "${PROJECT_SOURCE_DIR}/engine/compat/web")
# The HTTP worker's client on the browser's XMLHttpRequest (engine/src/platform/web/fetch).
aimwell_web_library(PkgConfig::ENGINE_HTTPLIB INCLUDES "${PROJECT_SOURCE_DIR}/engine/src/platform/web/fetch")
aimwell_web_library(glm::glm INCLUDES "${web_headers}")
aimwell_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_headers}")
aimwell_web_library(Threads::Threads)

# The standard headers libc++ 13 lacks (<coroutine>, std::bit_cast, floating-point
# <charconv>): searched before the library's own, for our code only.
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/engine/compat/std")
