# Unpacks a release package into an empty WORK_DIR; sets `top` to the one
# directory that it holds, named as the package is.
function(unpack package work_dir)
  file(REMOVE_RECURSE ${work_dir})
  file(MAKE_DIRECTORY ${work_dir})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${package}
    WORKING_DIRECTORY ${work_dir} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot unpack ${package}")
  endif()
  get_filename_component(name ${package} NAME)
  string(REGEX REPLACE "\\.(zip|tar\\.gz)$" "" name "${name}")
  file(GLOB entries RELATIVE ${work_dir} ${work_dir}/*)
  if(NOT entries STREQUAL name)
    message(FATAL_ERROR "${package} holds ${entries}, not the one directory ${name}")
  endif()
  set(top ${work_dir}/${name} PARENT_SCOPE)
endfunction()
