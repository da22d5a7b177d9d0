// An argument text: a run of formatted output, which the message's
// skeleton puts in its slot.
#pragma once

#include <cstddef>

namespace quorvin {

struct Piece {
  const char *bytes;
  std::size_t length;
};

}  // namespace quorvin
