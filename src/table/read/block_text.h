// A text collected by the reader from one block: either none (`present`
// false: the block had no line) or the buffer's bytes, which a NUL follows.
// "None" and "empty" are distinct: an empty translated block shows the
// English text, an English block without text pairs with nothing.
#pragma once

#include <cstddef>

#include "base/byte_buffer.h"

namespace quorvin {

struct BlockText {
  ByteBuffer buffer;
  bool present = false;

  const char *text() const { return buffer.data(); }
  std::size_t length() const { return buffer.size(); }
};

}  // namespace quorvin
