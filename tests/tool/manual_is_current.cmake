# docs/tool.md is what the tool's command table gives: the page is
# committed, so that it reads on the web, and made from the rows again here.
#   cmake -DMANUAL=quorvin_manual -DPAGE=docs/tool.md -DWORK_DIR=dir -P manual_is_current.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK_DIR})
set(made ${WORK_DIR}/tool.md)
execute_process(COMMAND ${MANUAL} markdown ${made} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorvin_manual markdown failed (${status})")
endif()
file(READ ${PAGE} committed)
file(READ ${made} generated)
if(NOT committed STREQUAL generated)
  # The first line that differs, to say where.
  set(number 1)
  while(TRUE)
    string(FIND "${committed}" "\n" a_end)
    string(FIND "${generated}" "\n" b_end)
    string(SUBSTRING "${committed}" 0 ${a_end} a)
    string(SUBSTRING "${generated}" 0 ${b_end} b)
    if(NOT "${a}" STREQUAL "${b}" OR a_end EQUAL -1 OR b_end EQUAL -1)
      break()
    endif()
    math(EXPR a_end "${a_end} + 1")
    math(EXPR b_end "${b_end} + 1")
    string(SUBSTRING "${committed}" ${a_end} -1 committed)
    string(SUBSTRING "${generated}" ${b_end} -1 generated)
    math(EXPR number "${number} + 1")
  endwhile()
  message(FATAL_ERROR "docs/tool.md is not what the command table gives (they differ from line ${number} "
                      "on); make it again with\n"
                      "  cmake --build --preset default --target quorvin_manual_markdown")
endif()
message(STATUS "docs/tool.md is the command table's")
