# Compiles SOURCE with CXX and checks the outcome that its first line states:
#   // expect: FUNCTION VALUE...   the compilation fails, and the compiler's
#                                  message names FUNCTION with these template
#                                  arguments (GCC and Clang spell them apart)
#   // expect: nothing ...         the compilation succeeds
file(STRINGS ${SOURCE} first_line LIMIT_COUNT 1)
string(REGEX REPLACE "^// expect: " "" expectation "${first_line}")
separate_arguments(expectation)
list(POP_FRONT expectation function)

execute_process(
  COMMAND ${CXX} -std=c++20 -fsyntax-only -I${INCLUDE_DIR} ${SOURCE}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)

if(function STREQUAL "nothing:")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "expected to compile:\n${out}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "expected a compile error naming ${function} ${expectation}; it compiled")
endif()

string(REPLACE ";" "; [^=]*= " gcc_values "${expectation}")
string(REPLACE ";" ", " clang_values "${expectation}")
set(gcc "${function}\\(\\) \\[with [^=]*= ${gcc_values}\\]")
set(clang "${function}<${clang_values}>")
if(NOT out MATCHES "${gcc}" AND NOT out MATCHES "${clang}")
  message(FATAL_ERROR "the message does not name ${function} ${expectation}:\n${out}")
endif()
message(STATUS "as expected:\n${out}")
