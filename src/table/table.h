// The translation table: the pairs of one file, sorted by English text.
//
// Layout. Every text lives in one block of memory, `texts`, as the English
// text, its NUL, the translated text and its NUL. An entry holds the first
// eight bytes of its English text as a big-endian number, so that most steps
// of a binary search compare two integers and touch no text, and the offset
// of its English text in `texts`. Entries are sorted by the unsigned bytes of
// their English texts; each English text occurs once (the last pair of the
// file that gives it wins).
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorvin.h"

namespace quorvin {

struct TranslationEntry {
  std::uint64_t prefix;  // bytes 0..7 of the English text, zero-padded
  std::size_t english;   // offset in TranslationTable::texts
};

// The key of a text: its first eight bytes, big-endian, zero after its end.
inline std::uint64_t PrefixOf(const char *text) {
  std::uint64_t key = 0;
  int i = 0;
  for (; i < 8 && text[i]; ++i) key = key << 8 | static_cast<unsigned char>(text[i]);
  return i == 0 ? 0 : i == 8 ? key : key << (8 * (8 - i));
}

// True when the prefix holds the whole text, which then has under 8 bytes.
inline bool PrefixIsWhole(std::uint64_t prefix) { return (prefix & 0xFF) == 0; }

// The order of English texts: unsigned bytes, a prefix before its extensions.
// Returns -1, 0 or 1.
int CompareEntries(const char *a, const char *b);

}  // namespace quorvin

struct TranslationTable {
  std::int32_t count;                  // number of entries
  quorvin::TranslationEntry *entries;  // sorted; null when there are none
  char *texts;                         // every text of the table
};
