# The files of a release package, unpacked into an empty directory:
#   cmake -DPACKAGE=<zip or tar.gz> -DWORK_DIR=<dir> -DEXPECTED=<files;...>
#         -DLICENSE=<the repository's LICENSE> -DLICENSE_FILE=<its name inside>
#         [-DREADME_TEXT=<README's section inside> -DVERSION=<version>]
#         [-DTOOL=<the command-line tool inside>] -P contents.cmake
# Each expected file is there, the licence is the repository's, the README
# text is the section for Windows hosts, and the tool says the version.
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

file(READ ${LICENSE} license)
set(packaged_license "")
if(EXISTS ${top}/${LICENSE_FILE})
  file(READ ${top}/${LICENSE_FILE} packaged_license)
endif()
if(NOT packaged_license STREQUAL license)
  list(APPEND problems "${LICENSE_FILE} differs from LICENSE")
endif()

if(README_TEXT)
  set(readme "")
  if(EXISTS ${top}/${README_TEXT})
    file(READ ${top}/${README_TEXT} readme)
  endif()
  if(NOT readme MATCHES "^quorvin ${VERSION}\n\n## The Windows DLL\n")
    list(APPEND problems "${README_TEXT} does not begin with the README's section for Windows hosts")
  endif()
  string(REGEX MATCHALL "\n## [^\n]*" headings "${readme}")
  if(NOT headings STREQUAL "\n## The Windows DLL")
    list(APPEND problems "${README_TEXT} holds other sections: ${headings}")
  endif()
  foreach(subsection "### Using it from a host" "libquorvin.dll.a")
    string(FIND "${readme}" "${subsection}" at)
    if(at EQUAL -1)
      list(APPEND problems "${README_TEXT} lacks \"${subsection}\"")
    endif()
  endforeach()
endif()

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
