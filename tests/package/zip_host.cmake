# A Windows host built from the release zip alone, as its user builds it:
# unpacked into an empty directory, compiled against the zip's include/ and
# lib/ and nothing of the build tree, and run under Wine with the zip's DLL,
# which Wine finds only through WINEPATH, the zip's bin/, on the zip's
# example translation file.
#   cmake -DPACKAGE=<zip> -DWORK_DIR=<dir> -DWINE=<wine> -DSOURCE_DIR=<source>
#         -DHOST=mingw -DCC=<i686-w64-mingw32-gcc>
#         -DHOST=msvc -DCLANG=<clang> -DLLD_LINK=<lld-link> -DDLLTOOL=<llvm-dlltool>
#         -P zip_host.cmake
#   mingw  examples/host.c, linked with -lquorvin (libquorvin.dll.a)
#   msvc   msvc_host.c for the MSVC ABI with no C runtime, linked by lld-link
#          with quorvin.lib and a kernel32.lib made from kernel32.def
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/unpack.cmake)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}${err}")
  endif()
  string(REPLACE "\r" "" out "${out}")
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

if(HOST STREQUAL "mingw")
  set(tools WINE CC)
else()
  set(tools WINE CLANG LLD_LINK DLLTOOL)
endif()
foreach(tool IN LISTS tools)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} not found (scripts/install-windows-deps.sh installs it)")
  endif()
endforeach()

unpack(${PACKAGE} ${WORK_DIR})
# The zip's own example translation file, beside the host.
if(NOT EXISTS ${top}/lang.txt)
  message(FATAL_ERROR "${PACKAGE} holds no lang.txt")
endif()
file(COPY ${top}/lang.txt DESTINATION ${WORK_DIR})

if(HOST STREQUAL "mingw")
  file(COPY ${SOURCE_DIR}/examples/host.c DESTINATION ${WORK_DIR})
  run(${CC} host.c -I${top}/include -L${top}/lib -lquorvin -o host.exe)
  set(expected "Messages translated through lang.txt:
  File                             -> Fichier
  Open...                          -> Ouvrir...
  Save                             -> Enregistrer
  Save as...                       -> Enregistrer sous...
  Quit                             -> Quitter
  Are you sure you want to quit?   -> Voulez-vous vraiment quitter ?
  Recent files                     -> Recent files
  This text has no translation     -> This text has no translation
Messages with a context through lang.txt:
  Open (a menu command)            -> Ouvrir
  Open (a file's state)            -> Ouvert
  Open (a toolbar button)          -> Open
Messages formatted through lang.txt:
  3 nouveaux messages pour Ann
  Dans /home/ann se trouve le fichier notes.txt
  backup.zip : 42 % fait
  12 files
  1 nouveau fichier
  5 nouveaux fichiers
")
  set(arguments lang.txt)
elseif(HOST STREQUAL "msvc")
  file(COPY ${CMAKE_CURRENT_LIST_DIR}/msvc_host.c ${CMAKE_CURRENT_LIST_DIR}/kernel32.def
       DESTINATION ${WORK_DIR})
  run(${DLLTOOL} -m i386 -k -d kernel32.def -l kernel32.lib)
  run(${CLANG} --target=i686-pc-windows-msvc -ffreestanding -nostdlib -fno-stack-protector -O2
      -Wall -Wextra -Werror -I${top}/include -c msvc_host.c -o host.obj)
  run(${LLD_LINK} /nologo /entry:mainCRTStartup /subsystem:console /nodefaultlib /out:host.exe
      host.obj ${top}/lib/quorvin.lib kernel32.lib)
  set(expected "global after load: null
find: Quitter
context: Ouvert
format: 3 nouveaux messages pour Ann
formatv: Dans C:\\Users\\Ann se trouve le fichier notes.txt
incompatible: 12 files
plural: 5 nouveaux fichiers
")
  set(arguments)
else()
  message(FATAL_ERROR "HOST is mingw or msvc, not \"${HOST}\"")
endif()

set(ENV{WINEPATH} ${top}/bin)
run(${WINE} ${WORK_DIR}/host.exe ${arguments})
if(NOT last_output STREQUAL expected)
  message(FATAL_ERROR "the ${HOST} host wrote:\n${last_output}\ninstead of:\n${expected}")
endif()
message(STATUS "the ${HOST} host, built from ${PACKAGE}:\n${last_output}")
