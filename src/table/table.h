// The translation table: the pairs of one file, sorted by English text.
//
// Layout. Every text lives in one block of memory, `texts`, as the English
// text, its NUL, the translated text and its NUL, pair after pair, with eight
// zero bytes at the end. The entries are sorted by the unsigned bytes of their
// English texts, and each English text occurs once (the last pair of the file
// that gives it wins). Each entry is 16 bytes: the offset of its English
// text, the eleven bytes of that text that its probe in the binary search
// compares, and how much further the text goes along with one of the texts
// around its probe's range than with the other (search.h), so that most
// probes touch no text at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quorvin.h"

namespace quorvin {

struct TranslationEntry {
  // `key` holds four things in turn while the table is built; each step reads
  // the phase that the step before it left:
  //
  //   phase          left by                     holds
  //   first chunk    StorePair (table.cpp)       the text's first eight bytes (chunk.h)
  //   shared length  SortEntries (sort.cpp)      the bytes that the text shares with the
  //                                              text before it, or kSameAsPrevious (sort.h)
  //                  DropOverridden (table.cpp)  the same, with no kSameAsPrevious left
  //   probe place    PlaceProbes (search.cpp)    from << 8 | reach: the byte from which the
  //                                              entry's probe compares, and its reach
  //   search key     ReadKeys (search.cpp)       the text's eight bytes from there, as
  //                                              FindEntry compares them
  //
  // (Inside SortEntries the keys hold whichever chunks the sort is at.)
  std::uint64_t key;
  std::uint32_t english;  // offset in TranslationTable::texts
  std::uint32_t tail;     // the next three bytes, and the probe's reach (search.h)
};

}  // namespace quorvin

struct TranslationTable {
  std::int32_t count;                  // number of entries
  quorvin::TranslationEntry *entries;  // sorted; null when there are none
  char *texts;                         // every text of the table
};

namespace quorvin {

struct EntryPair {
  const char *english;
  const char *translated;
};

// Entry i (0 <= i < table.count) of a table in sorted order, as its two
// texts: the translated text follows the English text's NUL.
inline EntryPair EntryAt(const TranslationTable &table, std::size_t i) {
  const char *english = table.texts + table.entries[i].english;
  return {english, english + std::strlen(english) + 1};
}

}  // namespace quorvin
