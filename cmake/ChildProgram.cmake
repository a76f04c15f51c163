# aimwell_child_program(<var> <target>)
# Sets <var> to the path a test starts as a child process to run <target>: the
# executable itself in a native build, and in a Windows build (a program under Wine
# starts another Windows program itself). In a cross build the machine cannot run the
# target's executables (and has no binfmt_misc handler), so the path is a launcher
# script beside the build that runs the executable under CMAKE_CROSSCOMPILING_EMULATOR
# with the same arguments; it works with posix_spawn, popen and a shell alike.
function(aimwell_child_program var target)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR OR WIN32)
    set(${var} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
    return()
  endif()
  set(quoted "")
  foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
    string(APPEND quoted " '${word}'")
  endforeach()
  set(launcher "${CMAKE_CURRENT_BINARY_DIR}/emulated/${target}")  # one per folder that asks
  file(GENERATE OUTPUT "${launcher}"
       CONTENT "#!/bin/sh\nexec${quoted} '$<TARGET_FILE:${target}>' \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${var} "${launcher}" PARENT_SCOPE)
endfunction()
