// The text that a lookup seeks, readable eight bytes at a time (a chunk,
// chunk.h) at any byte up to its end (from <= length), bytes past its end
// reading as zero. A text of up to kCopied bytes is copied, with zero bytes
// after it, so that reading a chunk is one load; a longer one is read where
// it lies, its last chunk shifted into place, with no read past its end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "table/chunk.h"

namespace quorvin {

inline constexpr std::size_t kCopied = 248;

class CopiedText {
 public:
  CopiedText(const char *english, std::size_t length) {
    std::memcpy(copy_, english, length);
    std::memset(copy_ + length, 0, kChunkBytes);
  }
  std::uint64_t ChunkAt(std::size_t from) const { return ChunkOf(copy_ + from, kChunkBytes); }

 private:
  char copy_[kCopied + kChunkBytes];
};

class LongText {
 public:
  LongText(const char *english, std::size_t length) : text_(english), length_(length) {}
  std::uint64_t ChunkAt(std::size_t from) const {
    const std::size_t at = std::min(from, length_ - kChunkBytes);
    const std::size_t shift = 8 * (from - at);  // 0 to 64
    return ChunkOf(text_ + at, kChunkBytes) << shift / 2 << (shift - shift / 2);
  }

 private:
  const char *text_;
  std::size_t length_;  // at least kCopied
};

}  // namespace quorvin
