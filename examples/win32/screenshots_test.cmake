# Runs scripts/screenshots.sh into DIR and checks each picture it takes: at
# least as large as the host's main window's client area, and more than one
# colour (a window, not an empty screen). The pixels themselves differ with
# the machine's fonts and are not compared.
#   cmake -DSCRIPT=... -DHOST=... -DPREFIX=... -DDIR=... -DMIN_WIDTH=...
#         -DMIN_HEIGHT=... -P screenshots_test.cmake
file(REMOVE_RECURSE ${DIR})
# timeout signals its whole process group: Wine and Xvfb end with it.
execute_process(
  COMMAND timeout 400 ${CMAKE_COMMAND} -E env
    QUORVIN_WIN32_HOST=${HOST} QUORVIN_SCREENSHOT_PREFIX=${PREFIX} ${SCRIPT} ${DIR}
  RESULT_VARIABLE status
  TIMEOUT 420)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "screenshots.sh failed (${status})")
endif()

set(pictures)
foreach(lang en fr ru pseudo stars fr-CA built-in)
  foreach(view main menu quit about)
    list(APPEND pictures ${lang}-${view})
  endforeach()
endforeach()
list(APPEND pictures ru-cp1252-main ru-cp1252-about)
set(failures 0)
foreach(name ${pictures})
  set(picture ${DIR}/${name}.png)
  if(NOT EXISTS ${picture})
    message("missing: ${picture}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  execute_process(
    COMMAND identify -format "%w %h %k" ${picture}
    OUTPUT_VARIABLE measures RESULT_VARIABLE status TIMEOUT 60)
  separate_arguments(measures)
  list(LENGTH measures count)
  if(NOT status EQUAL 0 OR NOT count EQUAL 3)
    message("cannot read ${picture}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  list(GET measures 0 width)
  list(GET measures 1 height)
  list(GET measures 2 colours)
  message("${name}.png: ${width}x${height}, ${colours} colours")
  if(width LESS MIN_WIDTH OR height LESS MIN_HEIGHT OR colours LESS 2)
    message("  expected at least ${MIN_WIDTH}x${MIN_HEIGHT} and 2 colours")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} pictures fail")
endif()
