# Makes the release package with CPack from the build tree, as the package
# target does, into an output directory of its own:
#   cmake -DCPACK=<cpack> -DCONFIG=<build>/CPackConfig.cmake -DOUT_DIR=<dir>
#         -DPACKAGE=<the file it must make> -P make_package.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${OUT_DIR}
  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
if(NOT EXISTS ${PACKAGE})
  file(GLOB made ${OUT_DIR}/*.*)
  message(FATAL_ERROR "cpack made no ${PACKAGE}, but: ${made}\n${out}")
endif()
message(STATUS "made ${PACKAGE}")
