// A host's own variadic function over QuorvinFormatV, as the tests call it.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "quorvin.h"

namespace quorvin::testing {

inline int FormatBounded(char *out, std::size_t size, const char *english, ...) {
  va_list args;
  va_start(args, english);
  int result = QuorvinFormatV(out, size, english, args);
  va_end(args);
  return result;
}

}  // namespace quorvin::testing
