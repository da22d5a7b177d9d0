# quorvin_warnings: the warning flags every target of the project builds
# with. They are errors only where we ask (QUORVIN_WERROR: on in every preset
# and in CI, off by default), never in a user's own build.
option(QUORVIN_WERROR "Treat compiler warnings as errors" OFF)

add_library(quorvin_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(quorvin_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wcast-align
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
  if(QUORVIN_WERROR)
    target_compile_options(quorvin_warnings INTERFACE -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 at -O3 reports a false -Wrestrict from inside libstdc++'s
    # char_traits.h for std::string concatenations (GCC bug 105329, fixed in
    # GCC 13); it points into the standard library, not at our code.
    target_compile_options(quorvin_warnings INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
  endif()
endif()
