// The key of a message: its English text alone, or its context, the byte
// 0x04 and its English text ("menu\004Open"). The table holds every pair
// under its key; where a call hands back or shows the caller's own text, it
// is the English text, the part after the first 0x04, never the context.
#pragma once

#include <cstddef>
#include <cstring>

namespace quorvin {

inline constexpr char kContextSeparator = '\x04';

// The English text of the key `key` of `length` bytes: after its first
// 0x04, or the whole key when it has none.
inline const char *EnglishOfKey(const char *key, std::size_t length) {
  const void *separator = std::memchr(key, kContextSeparator, length);
  return separator ? static_cast<const char *>(separator) + 1 : key;
}

// The same for a NUL-terminated key; null for null.
inline const char *EnglishOfKey(const char *key) {
  if (!key) return nullptr;
  const char *separator = std::strchr(key, kContextSeparator);
  return separator ? separator + 1 : key;
}

}  // namespace quorvin
