// A hash side-index over a table's sorted entries, which answers most
// lookups with one slot, one entry and one text.
//
// The index is an array of 32-bit slots, about one and a half for each
// entry, filled by linear probing from each English text's home slot (from
// its hash, TextHash). A slot holds 0 when empty, else the number of its
// entry plus one in its low `index_bits` bits and, above them, as many bits
// of the text's hash as are left (its tag), so that a slot whose tag differs
// is passed over without reading its entry. A text that the table holds lies
// at most `longest_probe` slots after its home, which bounds every search,
// hit or miss. The sorted entries stay the table: the index only points into
// them, and the ordered search (search.h) answers every lookup of a table
// without an index.
//
// A table has no index when it has no entries, when the slots cannot be
// had, or when some text would lie more than kLongestProbe slots from its
// home, which only a file made to defeat the hash gives: then every lookup
// takes the ordered search, with the same answers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "table/table.h"

namespace quorvin {

// The slots of a table of `count` entries, and the most a text may lie from
// its home before the index is given up.
std::size_t IndexSlots(std::size_t count);
inline constexpr std::uint32_t kLongestProbe = 256;

// The hash of the `length` bytes at `text` (its terminator not read), of
// which the index keeps the high 32 bits.
std::uint32_t TextHash(const char *text, std::size_t length);

// Builds the index of entries[0, count), whose `tail` fields hold the
// TextHash of their English texts (the sort and DropOverridden keep them).
// On success the table owns the slots; otherwise it has none.
void BuildSearchIndex(const TranslationEntry *entries, std::size_t count, SearchIndex &index);

// The entry whose English text is `english` (of `length` bytes), or null;
// `index` must be a built one.
const TranslationEntry *FindIndexed(const TranslationTable &table, const char *english, std::size_t length);

}  // namespace quorvin
