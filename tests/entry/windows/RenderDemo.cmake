# Renders the demonstration with a Linux build: FOLDER/in.wav, the test tone, and FOLDER/linux.wav,
# the tone through MODULE with ARGUMENTS.
function(run)
  execute_process(COMMAND ${PLUGHOST} ${ARGN} RESULT_VARIABLE failed OUTPUT_QUIET)
  if(failed)
    message(FATAL_ERROR "${PLUGHOST} ${ARGN}: ${failed}")
  endif()
endfunction()

file(MAKE_DIRECTORY ${FOLDER})
run(signal ${FOLDER}/in.wav --seconds 4)
run(process ${MODULE} ${FOLDER}/in.wav ${FOLDER}/linux.wav ${ARGUMENTS})
