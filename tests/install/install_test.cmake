# Installs the build tree into WORK_DIR/prefix and builds the example hosts
# (examples/host.c, and examples/host.cpp over the installed C++ headers)
# against the installed package, then runs them on examples/lang.txt; then
# the same with the library built and installed static.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(file include/quorvin.h include/quorvin.hpp include/quorvin_grammar.hpp)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(GLOB_RECURSE sonames ${prefix}/lib*/libquorvin.so.1)
if(NOT sonames)
  message(FATAL_ERROR "no libquorvin.so.1 under ${prefix}")
endif()

# find_package(quorvin): the hosts' project sets no C++ standard of its own;
# quorvin::cxx brings C++20.
function(build_hosts_against prefix build what)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/installed -B ${build}
      -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
  run(${CMAKE_COMMAND} --build ${build})
  run(${build}/host ${SOURCE_DIR}/examples/lang.txt)
  if(NOT last_output MATCHES "Fichier")
    message(FATAL_ERROR "the host built with find_package (${what}) did not translate:\n${last_output}")
  endif()
  run(${build}/host_cpp ${SOURCE_DIR}/examples/lang.txt)
  if(NOT last_output MATCHES "Fichier" OR NOT last_output MATCHES "3 nouveaux messages pour Ann")
    message(FATAL_ERROR "the C++ host built with find_package (${what}) did not translate:\n${last_output}")
  endif()
endfunction()
build_hosts_against(${prefix} ${WORK_DIR}/cmake-build "shared library")

# pkg-config
if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} "")
  file(GLOB_RECURSE pc_files ${prefix}/*/quorvin.pc)
  get_filename_component(pc_dir "${pc_files}" DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} ${pc_dir})
  run(${PKG_CONFIG} --cflags --libs quorvin)
  string(STRIP "${last_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${C_COMPILER} ${SOURCE_DIR}/examples/host.c ${flags} -o ${WORK_DIR}/host-pc)
  list(GET sonames 0 soname)
  get_filename_component(libdir ${soname} DIRECTORY)
  set(ENV{LD_LIBRARY_PATH} ${libdir})
  run(${WORK_DIR}/host-pc ${SOURCE_DIR}/examples/lang.txt)
  if(NOT last_output MATCHES "Fichier")
    message(FATAL_ERROR "the host built with pkg-config did not translate:\n${last_output}")
  endif()
  run(${CXX_COMPILER} -std=c++20 ${SOURCE_DIR}/examples/host.cpp ${flags} -o ${WORK_DIR}/host-cpp-pc)
  run(${WORK_DIR}/host-cpp-pc ${SOURCE_DIR}/examples/lang.txt)
  if(NOT last_output MATCHES "3 nouveaux messages pour Ann")
    message(FATAL_ERROR "the C++ host built with pkg-config did not translate:\n${last_output}")
  endif()
endif()

# The static package: the library alone, built with BUILD_SHARED_LIBS=OFF
# (and BUILD_TESTING=OFF, which must build no test), installed, and the
# hosts built against it hold the library themselves.
set(static_prefix ${WORK_DIR}/prefix-static)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/static-build -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DQUORVIN_BUILD_EXAMPLES=OFF -DQUORVIN_BUILD_TOOLS=OFF
    -DQUORVIN_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
if(EXISTS ${WORK_DIR}/static-build/CTestTestfile.cmake OR EXISTS ${WORK_DIR}/static-build/tests)
  message(FATAL_ERROR "BUILD_TESTING=OFF configured tests")
endif()
run(${CMAKE_COMMAND} --build ${WORK_DIR}/static-build -j 4)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/static-build --prefix ${static_prefix})
file(GLOB_RECURSE static_archives ${static_prefix}/lib*/libquorvin.a)
file(GLOB_RECURSE static_shared ${static_prefix}/lib*/libquorvin.so*)
if(NOT static_archives OR static_shared)
  message(FATAL_ERROR "the static package holds ${static_archives} ${static_shared}")
endif()
build_hosts_against(${static_prefix} ${WORK_DIR}/cmake-build-static "static library")
run(${READELF} -d ${WORK_DIR}/cmake-build-static/host)
if(last_output MATCHES "libquorvin")
  message(FATAL_ERROR "the host built against the static package needs a shared quorvin:\n${last_output}")
endif()
