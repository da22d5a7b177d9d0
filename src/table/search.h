// The binary search over a table's entries, and what its probes compare: the
// lookup of a table that has no hash side-index (search_index.h).
//
// A first-byte range table narrows the search to the entries whose texts
// begin with the sought text's first byte. Within that range the search
// halves a range [lo, hi) of the sorted entries at its middle, as binary
// searches do, so each entry is the probe of exactly one range, fixed by its
// place. While it searches, it keeps how many leading bytes the sought text
// shares with the entry just below the range (l) and with the entry just
// above it (h); the ends of a first-byte range count as sharing nothing.
// Every text between those two entries shares min(l, h) bytes with both;
// how many more it shares with the one below than with the one above is its
// lean (l - h for the sought text; negative when it goes along with the one
// above further). Each entry keeps its own lean as its probe's, and that
// decides most probes outright: of two texts in a range with different
// leans, the one that leans further towards the entry below is the smaller,
// and they share min(l, h) bytes and, when both lean the same way, the
// smaller lean beyond. Only when the leans are equal must the texts be
// compared, from byte max(l, h) on, where both leave the entries around the
// range, and each entry keeps its text's eleven bytes from exactly there (key
// and tail), so that even then the text itself is read only when those bytes
// are equal as well. A search for a text that the table holds reads that
// text and, on about one in four searches, another; comparing whole texts
// would read one per probe.
//
// A lean beyond 126 either way is stored as "capped"; a probe that meets one
// compares the texts from min(l, h) on, which is always sound.
#pragma once

#include <cstddef>
#include <cstdint>

#include "table/table.h"

namespace quorvin {

// Gives the sorted, duplicate-free entries their keys, tails and leans, and
// sets where each first byte's entries begin (TranslationTable). On entry
// each key is in its shared-length phase (table.h), with no kSameAsPrevious;
// on return, in its search-key phase. `texts` is padded as the table's arena
// is.
void PrepareSearch(TranslationEntry *entries, std::size_t count, const char *texts,
                   std::uint32_t first_byte_starts[kFirstByteRanges + 1]);

// The entry whose English text is `english` (of `length` bytes), or null:
// through the table's hash side-index when it has one (search_index.h),
// else by the binary search above.
const TranslationEntry *FindEntry(const TranslationTable &table, const char *english, std::size_t length);

}  // namespace quorvin
