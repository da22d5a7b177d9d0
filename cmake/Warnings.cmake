# quorvin_warnings: the warning flags every target of the project builds
# with; warnings are errors on GCC and Clang.
add_library(quorvin_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(quorvin_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wcast-align -Werror
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
endif()
