// The first occurrence of a byte in a NUL-terminated text, or its
// terminating NUL: one scan where the C library offers one (strchrnul).
#pragma once

#include <cstring>

namespace quorvin {

inline const char *FindByteOrEnd(const char *text, char byte) {
#if defined(__GLIBC__)
  return strchrnul(text, byte);
#else
  const char *found = std::strchr(text, byte);
  return found ? found : text + std::strlen(text);
#endif
}

}  // namespace quorvin
