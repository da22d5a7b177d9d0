// Copies a run of bytes that is usually short (a few words of a message):
// up to 16 bytes as two fixed-size copies that may overlap, which compile to
// a few loads and stores, and longer runs with memcpy.
#pragma once

#include <cstddef>
#include <cstring>

namespace quorvin {

inline void CopyBytes(char *out, const char *bytes, std::size_t count) {
  if (count >= 8) {
    if (count > 16) {
      std::memcpy(out, bytes, count);
      return;
    }
    std::memcpy(out, bytes, 8);
    std::memcpy(out + count - 8, bytes + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(out, bytes, 4);
    std::memcpy(out + count - 4, bytes + count - 4, 4);
  } else if (count > 0) {
    out[0] = bytes[0];
    out[count / 2] = bytes[count / 2];
    out[count - 1] = bytes[count - 1];
  }
}

}  // namespace quorvin
