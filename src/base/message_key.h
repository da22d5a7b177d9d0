// The key of a message: its English text alone, or its context, the byte
// 0x04 and its English text ("menu\004Open"). The table holds every pair
// under its key; where a call hands back or shows the caller's own text, it
// is the English text, the part after the first 0x04, never the context.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
# include <emmintrin.h>
#endif

namespace quorvin {

inline constexpr char kContextSeparator = '\x04';

// The English text of the key `key` of `length` bytes: after its first
// 0x04, or the whole key when it has none.
inline const char *EnglishOfKey(const char *key, std::size_t length) {
#if defined(__SSE2__)
  // 16 bytes a compare, the last 16 overlapping the ones before: keys are
  // short, and a call of memchr, or a loop whose end the processor cannot
  // foresee, would cost a lookup of a key the table lacks a third of its time.
  if (length >= 16) {
    const __m128i separator = _mm_set1_epi8(kContextSeparator);
    auto mask_at = [&](std::size_t at) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(key + at));
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, separator)));
    };
    std::size_t at = 0;
    for (; at + 16 < length; at += 16) {
      if (const unsigned mask = mask_at(at)) return key + at + std::countr_zero(mask) + 1;
    }
    const unsigned mask = mask_at(length - 16);
    return mask ? key + length - 16 + std::countr_zero(mask) + 1 : key;
  }
#endif
  const void *separator = std::memchr(key, kContextSeparator, length);
  return separator ? static_cast<const char *>(separator) + 1 : key;
}

// The English text of a NUL-terminated key; null for null.
inline const char *EnglishOfKey(const char *key) {
  if (!key) return nullptr;
  const char *separator = std::strchr(key, kContextSeparator);
  return separator ? separator + 1 : key;
}

}  // namespace quorvin
