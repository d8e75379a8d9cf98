# cmake -DPROGRAM=… -DSCRIPT=… -DOUTPUT=… -P Screenshots.cmake: plays SCRIPT headless in a fresh
# data folder, the pictures it saves landing in OUTPUT, and fails when a command of it fails.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(
  COMMAND ${PROGRAM} --headless --data-dir ${OUTPUT}/data --script ${SCRIPT}
  WORKING_DIRECTORY ${OUTPUT}
  OUTPUT_VARIABLE answers
  ERROR_VARIABLE log
  RESULT_VARIABLE status)
file(REMOVE_RECURSE ${OUTPUT}/data)
string(FIND "${answers}" "\"ok\":false" failed)
if(NOT status EQUAL 0 OR NOT failed EQUAL -1)
  message(FATAL_ERROR "the screenshots' script failed (exit ${status}):\n${answers}\n${log}")
endif()
foreach(picture home board result)
  if(NOT EXISTS ${OUTPUT}/${picture}.png)
    message(FATAL_ERROR "the screenshots' script saved no ${picture}.png")
  endif()
endforeach()
