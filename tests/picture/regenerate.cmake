# Runs the picture generator twice into empty folders, the second time under
# a locale that writes numbers with a decimal comma, compares the two runs
# byte for byte, then runs the picture checks on the first.
foreach(var GENERATOR CHECKS WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "regenerate.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
set(first_locale C)
set(second_locale de_DE.UTF-8)
foreach(run first second)
  file(MAKE_DIRECTORY ${WORK_DIR}/${run})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${${run}_locale} LANG=${${run}_locale} ${GENERATOR} ${WORK_DIR}/${run}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the generator failed (${status}) on its ${run} run")
  endif()
endforeach()

foreach(asset face.bmp face@2x.png mainicon.ico window.ico
              icons/nimbrel-16.png icons/nimbrel-32.png icons/nimbrel-48.png icons/nimbrel-64.png
              icons/nimbrel-128.png icons/nimbrel-256.png icons/nimbrel.svg)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                    ${WORK_DIR}/first/${asset} ${WORK_DIR}/second/${asset}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "two runs of the generator wrote different ${asset}")
  endif()
endforeach()

execute_process(
  COMMAND ${CHECKS}
    --face=${WORK_DIR}/first/face.bmp
    --face2x=${WORK_DIR}/first/face@2x.png
    --mainicon=${WORK_DIR}/first/mainicon.ico
    --window-icon=${WORK_DIR}/first/window.ico
    --desktop-icons=${WORK_DIR}/first/icons
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the regenerated assets fail the picture checks")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
