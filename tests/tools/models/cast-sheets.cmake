# The README's contact sheets are what the model tool draws now: fails when a model or clip changed
# and docs/cast was not drawn again (the message says how), or when a sheet is missing or extra.
#   cmake -DTOOL=... -DWORK=... -DSHEETS=.../docs/cast -P cast-sheets.cmake
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${TOOL}" --quiet --out "${WORK}/models" --preview "${WORK}/sheets" --tile 96
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the model tool failed: ${rc}")
endif()
file(GLOB drawn RELATIVE "${WORK}/sheets" "${WORK}/sheets/*.png")
file(GLOB kept RELATIVE "${SHEETS}" "${SHEETS}/*.png")
set(redraw "draw them again: ${TOOL} --out /tmp/models --preview ${SHEETS} --tile 96")
if(NOT drawn STREQUAL kept)
  message(FATAL_ERROR "docs/cast holds ${kept} but the tool draws ${drawn}; ${redraw}")
endif()
foreach(f ${drawn})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/sheets/${f}" "${SHEETS}/${f}" RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "docs/cast/${f} is not what the tool draws now; ${redraw}")
  endif()
endforeach()
list(LENGTH drawn count)
message(STATUS "${count} contact sheets match the tool")
