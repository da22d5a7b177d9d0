// Eight bytes of a text as one number, so that comparing two numbers compares
// those bytes as unsigned values in text order: byte k of the chunk is the
// (k+1)-th most significant, and bytes past the text's end are zero.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorvin {

inline constexpr std::size_t kChunkBytes = 8;

// A table's texts lie in the file's order, so a pass that reads them in
// sorted order jumps about them: it asks for the text this many entries
// ahead early, to overlap the waits.
inline constexpr std::size_t kReadAhead = 16;

// True when the chunk holds the end of its text: the text has no bytes after it.
constexpr bool ChunkIsLast(std::uint64_t chunk) { return (chunk & 0xFF) == 0; }

// Byte `i` (0 to 7, in text order) of a chunk.
constexpr unsigned ChunkByte(std::uint64_t chunk, unsigned i) {
  return static_cast<unsigned>(chunk >> (56 - 8 * i)) & 0xFF;
}

// The number of leading bytes that two chunks share.
inline unsigned SharedChunkBytes(std::uint64_t a, std::uint64_t b) {
  return static_cast<unsigned>(std::countl_zero(a ^ b)) / 8;  // 64 / 8 when equal
}

inline std::uint64_t FromMemoryOrder(std::uint64_t raw) {
  if constexpr (std::endian::native == std::endian::little) {
    return __builtin_bswap64(raw);
  } else {
    return raw;
  }
}

// The chunk of the `available` bytes at `text` (at most 8 are read), as if
// zero bytes followed them.
inline std::uint64_t ChunkOf(const char *text, std::size_t available) {
  if (available >= kChunkBytes) {
    std::uint64_t raw;
    std::memcpy(&raw, text, kChunkBytes);
    return FromMemoryOrder(raw);
  }
  std::uint64_t chunk = 0;
  for (std::size_t i = 0; i < available; ++i) {
    chunk |= std::uint64_t{static_cast<unsigned char>(text[i])} << (56 - 8 * i);
  }
  return chunk;
}

// The chunk of the NUL-terminated text at `text`, which is followed by at
// least 8 readable bytes, its terminator included (the table's arena is
// padded for this). Bytes from the terminator on read as zero.
inline std::uint64_t PaddedChunkAt(const char *text) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t raw;
    std::memcpy(&raw, text, kChunkBytes);
    // Flags the zero bytes; a borrow can flag a byte after the first zero,
    // never one before it, so the lowest flag marks the terminator.
    std::uint64_t zero = (raw - 0x0101010101010101u) & ~raw & 0x8080808080808080u;
    if (zero) raw &= ((zero & (~zero + 1)) >> 7) - 1;
    return FromMemoryOrder(raw);
  } else {
    std::size_t n = 0;
    while (n < kChunkBytes && text[n]) ++n;
    return ChunkOf(text, n);
  }
}

}  // namespace quorvin
