# cmake -DPROGRAM=... [-DEMULATOR=word|word...] -DOUTPUT=page.N.gz -P WriteManPage.cmake
# Runs `PROGRAM --man` and writes its page compressed as Debian wants it (gzip -9n: no
# name or time stamp inside, so the same page gives the same bytes).
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
get_filename_component(plain "${OUTPUT}" NAME_WLE)
get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" --man OUTPUT_FILE "${dir}/${plain}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --man failed: ${rc}")
endif()
execute_process(COMMAND gzip -9nf "${dir}/${plain}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip ${dir}/${plain} failed: ${rc}")
endif()
