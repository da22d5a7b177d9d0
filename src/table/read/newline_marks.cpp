#include "table/read/newline_marks.h"

#include <cstring>

#if defined(QUORVIN_NEWLINES_SSE2)
# include <emmintrin.h>
#endif

namespace quorvin {
namespace {

constexpr std::size_t kGroup = 64;  // bytes per word of the bitmap

std::uint64_t GroupBytewise(const unsigned char *p, std::size_t n) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < n; ++i) bits |= std::uint64_t{p[i] == '\n'} << i;
  return bits;
}

// The groups that the faster ways leave over: the last, partial one.
void MarkTail(const unsigned char *bytes, std::size_t size, std::uint64_t *bits) {
  if (size % kGroup) bits[size / kGroup] = GroupBytewise(bytes + size - size % kGroup, size % kGroup);
}

}  // namespace

void MarkNewlinesBytewise(const unsigned char *bytes, std::size_t size, std::uint64_t *bits) {
  for (std::size_t g = 0; g < size / kGroup; ++g) bits[g] = GroupBytewise(bytes + g * kGroup, kGroup);
  MarkTail(bytes, size, bits);
}

// Eight bytes at a time: a byte of the word XOR LF is zero exactly where the
// byte is an LF, and the carry-free zero-byte test below flags exactly those
// bytes (the usual test with a subtraction can flag a byte after a zero one).
void MarkNewlinesWords(const unsigned char *bytes, std::size_t size, std::uint64_t *bits) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  for (std::size_t g = 0; g < size / kGroup; ++g) {
    const unsigned char *p = bytes + g * kGroup;
    std::uint64_t group = 0;
    for (int part = 0; part < 8; ++part) {
      std::uint64_t word;
      std::memcpy(&word, p + 8 * part, 8);  // byte i of the text is bits 8i..8i+7
      const std::uint64_t v = word ^ (kOnes * '\n');
      const std::uint64_t zero = ~(((v & kLow7) + kLow7) | v | kLow7);            // 0x80 in each LF byte
      const std::uint64_t byte_bits = ((zero >> 7) * 0x0102040810204080u) >> 56;  // bit i: byte i
      group |= byte_bits << (8 * part);
    }
    bits[g] = group;
  }
  MarkTail(bytes, size, bits);
}

#if defined(QUORVIN_NEWLINES_SSE2)
# if defined(QUORVIN_NEWLINES_SSE2_IF_PRESENT)
[[gnu::target("sse2")]]
# endif
void MarkNewlinesSse2(const unsigned char *bytes, std::size_t size, std::uint64_t *bits) {
  const __m128i newline = _mm_set1_epi8('\n');
  for (std::size_t g = 0; g < size / kGroup; ++g) {
    const unsigned char *p = bytes + g * kGroup;
    std::uint64_t group = 0;
    for (int part = 3; part >= 0; --part) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * part));
      group = group << 16 | static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, newline)));
    }
    bits[g] = group;
  }
  MarkTail(bytes, size, bits);
}
#endif

}  // namespace quorvin
