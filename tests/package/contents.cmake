# The files of a release package, unpacked into an empty directory:
#   cmake -DPACKAGE=<zip or tar.gz> -DWORK_DIR=<dir> -DEXPECTED=<files;...>
#         -DCOPIES=<file inside>=<file of the tree>;... -DVERSION=<version>
#         [-DTOOL=<the command-line tool inside>] -P contents.cmake
# Each expected file is there, each copy (the licence, the pages, the example
# translation file) is byte for byte the tree's file, and the tool says the
# version.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/unpack.cmake)
unpack(${PACKAGE} ${WORK_DIR})

file(GLOB_RECURSE files RELATIVE ${top} ${top}/*)
list(SORT files)
list(JOIN files "\n  " shown)
message(STATUS "${PACKAGE}:\n  ${shown}")
set(problems)
foreach(file IN LISTS EXPECTED)
  if(NOT file IN_LIST files)
    list(APPEND problems "missing: ${file}")
  endif()
endforeach()

foreach(copy IN LISTS COPIES)
  string(FIND "${copy}" "=" at)
  string(SUBSTRING "${copy}" 0 ${at} inside)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${copy}" ${at} -1 original)
  if(NOT EXISTS ${top}/${inside})
    if(NOT inside IN_LIST EXPECTED)
      list(APPEND problems "missing: ${inside}")
    endif()
    continue()
  endif()
  file(SHA256 ${top}/${inside} packaged_hash)
  file(SHA256 ${original} original_hash)
  if(NOT packaged_hash STREQUAL original_hash)
    list(APPEND problems "${inside} differs from ${original}")
  endif()
endforeach()

if(TOOL)
  execute_process(COMMAND ${top}/${TOOL} --version OUTPUT_VARIABLE said RESULT_VARIABLE failed)
  string(REGEX MATCH "^[^\n]*" first_line "${said}")
  if(failed OR NOT first_line STREQUAL "quorvin (quorvin) ${VERSION}")
    list(APPEND problems "${TOOL} --version says \"${said}\", not \"quorvin (quorvin) ${VERSION}\"")
  endif()
endif()

if(problems)
  list(JOIN problems "\n" shown)
  message(FATAL_ERROR "${PACKAGE}:\n${shown}")
endif()
