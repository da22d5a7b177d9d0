# After cmake --install, man finds the tool's page and renders it whole:
# from its file, and as "man quorvin" with the prefix's man folder on MANPATH.
#   cmake -DBUILD_DIR=build -DWORK_DIR=dir -DMAN=man -P man_page_install.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT MAN)
  message(FATAL_ERROR "no man program here: scripts/install-tool-deps.sh installs man-db")
endif()
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status})")
endif()
set(page ${prefix}/share/man/man1/quorvin.1)
if(NOT EXISTS ${page})
  message(FATAL_ERROR "cmake --install put no quorvin.1 in ${prefix}/share/man/man1")
endif()

set(ENV{MANWIDTH} 80)
set(ENV{MANPAGER} cat)
execute_process(COMMAND ${MAN} --warnings -l ${page}
                RESULT_VARIABLE status OUTPUT_VARIABLE from_file ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR warnings)
  message(FATAL_ERROR "man -l ${page} failed (${status}):\n${warnings}")
endif()
set(ENV{MANPATH} ${prefix}/share/man)
execute_process(COMMAND ${MAN} quorvin RESULT_VARIABLE status OUTPUT_VARIABLE by_name ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "MANPATH=${prefix}/share/man man quorvin failed (${status}):\n${error}")
endif()
if(NOT by_name STREQUAL from_file)
  message(FATAL_ERROR "man quorvin does not show the installed page")
endif()
# Every section, and every command's.
foreach(heading NAME SYNOPSIS DESCRIPTION OPTIONS COMMANDS "EXIT STATUS" "quorvin check" "quorvin dump"
        "quorvin find" "quorvin format" "quorvin export-po" "quorvin import-po" "quorvin update")
  string(FIND "${by_name}" "${heading}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "man quorvin shows no \"${heading}\":\n${by_name}")
  endif()
endforeach()
message(STATUS "man quorvin shows the installed page")
