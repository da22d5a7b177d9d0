// Sorting a table's entries by English text.
//
// A radix sort on the bytes of the texts, eight at a time: the entries are
// distributed by one byte of their keys (a chunk of the text, chunk.h) into
// 256 buckets, each bucket again by the next byte, and a bucket whose texts
// share a whole chunk reloads its keys with the next eight bytes. Most bytes
// are decided on the keys alone; texts are read only to reload keys, and
// small buckets are finished by insertion. Along the way the sort learns how
// many leading bytes each text shares with the one before it, which the
// search layout needs (search.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "table/table.h"

namespace quorvin {

// In an entry's key in its shared-length phase (table.h): the text equals
// the one before it.
inline constexpr std::uint64_t kSameAsPrevious = UINT64_MAX;

// Sorts entries[0, count) into the order of their English texts (at
// texts + english), count being at most INT32_MAX as in any table; entries with equal texts keep their order,
// which is the file's. Each entry's key must be in its first-chunk phase (table.h), and `texts` must be
// padded as the table's arena is. Afterwards each key is in its shared-length phase: the number of leading
// bytes that its text shares with the text before it (0 for the first), or kSameAsPrevious.
//
// The sort works in a scratch array from the allocation seam. When that
// cannot be had, it sorts in place by comparing texts, more slowly, to the
// same result.
void SortEntries(TranslationEntry *entries, std::size_t count, const char *texts);

}  // namespace quorvin
