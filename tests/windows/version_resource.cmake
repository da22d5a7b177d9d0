# Reads the DLL's version resource back with windres on the build machine
# and checks that it says the project's version, name and copyright:
#   cmake -DWINDRES=<windres> -DDLL=<quorvin.dll> -DVERSION=<x.y.z>
#         -DLICENSE=<LICENSE> -P version_resource.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${WINDRES} --input-format=coff --output-format=rc -i ${DLL}
  OUTPUT_VARIABLE rc RESULT_VARIABLE failed ERROR_VARIABLE err)
if(failed)
  message(FATAL_ERROR "${WINDRES} cannot read the resources of ${DLL}:\n${err}")
endif()
file(STRINGS ${LICENSE} copyright REGEX "^Copyright " LIMIT_COUNT 1)
get_filename_component(file_name ${DLL} NAME)
string(REPLACE "." ", " numbers "${VERSION}")

set(problems)
foreach(expected
    " FILEVERSION ${numbers}, 0\n"
    " PRODUCTVERSION ${numbers}, 0\n"
    " FILETYPE 0x2\n"  # a DLL
    "VALUE \"FileVersion\", \"${VERSION}\"\n"
    "VALUE \"ProductVersion\", \"${VERSION}\"\n"
    "VALUE \"ProductName\", \"quorvin\"\n"
    "VALUE \"OriginalFilename\", \"${file_name}\"\n"
    "VALUE \"LegalCopyright\", \"${copyright}\"\n")
  string(FIND "${rc}" "${expected}" at)
  if(at EQUAL -1)
    string(STRIP "${expected}" shown)
    list(APPEND problems "no ${shown}")
  endif()
endforeach()
if(NOT rc MATCHES "VALUE \"FileDescription\", \"[^\"]+\"")
  list(APPEND problems "no FileDescription")
endif()
if(problems)
  list(JOIN problems "\n  " shown)
  message(FATAL_ERROR "the version resource of ${DLL}:\n  ${shown}\n${rc}")
endif()
message(STATUS "${rc}")
