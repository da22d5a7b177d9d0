# What the code around the library may include of the project's own
# headers (quoted includes; system headers are not the project's):
#
#   tools/library/   the public headers, the library's headers (src/) and the
#                    tool's own: it is the tool's one way into the library
#   tools/ (the rest) the public headers and the tool's own, never a header
#                    of src/: the tool reaches the library's insides only
#                    through tools/library/library.h
#   fuzz/            the public headers, its own, the test helpers
#                    (tests/support/) and the library's headers: a target
#                    drives one inner step, as the unit tests do
#   bench/           the public headers, its own and the library's headers
#                    (the table's layout, for the memory figures)
#
# Neither fuzz/ nor bench/ includes the tool, and every include must be
# found in one of the places its folder may use.
#   cmake -DPROJECT_DIR=. -P outside_includes.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(PROJECT_DIR "${PROJECT_DIR}" ABSOLUTE)

# Where `header`, included by a file of `root`, is found: own, public,
# tests, library or tool, the first that holds it; none when no place does.
function(place_of root header out)
  if(EXISTS ${PROJECT_DIR}/${root}/${header})
    set(place own)
  elseif(EXISTS ${PROJECT_DIR}/include/${header})
    set(place public)
  elseif(EXISTS ${PROJECT_DIR}/tests/${header})
    set(place tests)
  elseif(EXISTS ${PROJECT_DIR}/src/${header})
    set(place library)
  elseif(EXISTS ${PROJECT_DIR}/tools/${header})
    set(place tool)
  else()
    set(place none)
  endif()
  set(${out} ${place} PARENT_SCOPE)
endfunction()

# The places that each folder may include from.
set(allowed_tools_library own public library)
set(allowed_tools own public)
set(allowed_fuzz own public tests library)
set(allowed_bench own public library)

set(violations "")
set(count 0)
foreach(root tools fuzz bench)
  file(GLOB_RECURSE sources RELATIVE ${PROJECT_DIR}/${root}
       ${PROJECT_DIR}/${root}/*.h ${PROJECT_DIR}/${root}/*.hpp ${PROJECT_DIR}/${root}/*.cpp)
  foreach(source ${sources})
    math(EXPR count "${count} + 1")
    set(rules allowed_${root})
    if(root STREQUAL "tools" AND source MATCHES "^library/")
      set(rules allowed_tools_library)
    endif()
    # A header beside the file counts as the folder's own.
    get_filename_component(folder ${source} DIRECTORY)
    file(STRINGS ${PROJECT_DIR}/${root}/${source} includes REGEX "^#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      if(folder AND EXISTS ${PROJECT_DIR}/${root}/${folder}/${header})
        set(place own)
      else()
        place_of(${root} "${header}" place)
      endif()
      if(NOT place IN_LIST ${rules})
        string(APPEND violations "${root}/${source} includes ${header} (${place})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "includes from places these folders may not use "
                      "(see tests/layout/outside_includes.cmake):\n${violations}")
endif()
message(STATUS "${count} files of tools/, fuzz/ and bench/: every include is one their folder may use")
