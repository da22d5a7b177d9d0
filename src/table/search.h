// The binary search over a table's entries, and what its probes compare.
//
// The search halves a range [lo, hi) of the sorted entries at its middle, as
// binary searches do, so each entry is the probe of exactly one range, fixed
// by its place. While it searches, it keeps how many leading bytes the sought
// text shares with the entry just below the range (l) and with the entry just
// above it (h). Texts between those two entries, the probe's and the sought
// one among them, all share min(l, h) bytes; the probe's text shares more
// with one of the two, and its entry keeps which one and how many more (its
// reach). That decides most probes outright: when l > h and the probe's text
// goes along with the entry below for more than l bytes, the sought text,
// which left that entry at byte l, left the probe's text there too, and is
// greater; when for fewer, the sought text is smaller and shares exactly that
// many bytes with the probe. Only when the counts are equal must the texts be
// compared, from byte max(l, h) on, and each entry keeps its text's eleven
// bytes from exactly there (key and tail), so that even then the text itself
// is read only when those bytes are equal as well. A search for a text that
// the table holds reads that text and, on about one in four searches,
// another; comparing whole texts would read one per probe.
//
// A reach past 126 is stored as 127 ("at least that"); a probe that meets one
// compares the texts from min(l, h) on, which is always sound.
#pragma once

#include <cstddef>

#include "table/table.h"

namespace quorvin {

// Gives the sorted, duplicate-free entries their keys, tails and reaches. On
// entry each key is in its shared-length phase (table.h), with no
// kSameAsPrevious; on return, in its search-key phase. `texts` is padded as
// the table's arena is.
void PrepareSearch(TranslationEntry *entries, std::size_t count, const char *texts);

// The entry whose English text is `english` (of `length` bytes), or null.
const TranslationEntry *FindEntry(const TranslationTable &table, const char *english, std::size_t length);

}  // namespace quorvin
