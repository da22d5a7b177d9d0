// An ordered index over a table's sorted entries, which needs no hashing: a
// trie over eight-byte chunks of the English texts (chunk.h), each of its
// nodes a static tree of cache-line blocks (tree_block.h).
//
// A group is a run of sorted entries whose texts all share their first
// `offset` bytes and no more: the root group is the whole table. Its texts'
// chunks at `offset` split it into sub-runs of equal chunks, at least two
// (the chunks ascend with the entries, since the texts agree before them);
// a sub-run of one entry ends the search there, and a longer one, whose
// texts share a whole chunk more, is a group of its own. So a lookup reads
// the sought text's chunk at each group's offset and finds it among the
// group's distinct chunks, and chunks are taken from where neighbouring
// texts differ: a thousand texts that begin alike cost one group, not a
// thousand probes, and no more groups than the texts have distinct
// branchings.
//
// The bytes between what the group above compared and a group's offset are
// the same in all its texts; the sought text must have them too: up to
// eight of them are kept in the group and compared as one chunk, more are
// compared with one of its texts. Each byte of the sought text is compared
// once on its way down, so a lookup costs its text's length and a few blocks
// a group, whatever the file.
//
// A group's distinct chunks are the last level of a static B+ tree of
// blocks of eight keys: each key above the last level is the largest key of
// one block below it (kTreeTop for a level's last block, so that no search
// goes past it), and the blocks below block b of a level are blocks 8b to
// 8b + 7 of the next, so that the tree holds no pointers. Each block is one
// cache line, and a search reads one block a level; a group's top block is
// block g of the index (g its number), so that the group and its top block
// are read at once. A chunk found on the last level gives its value: the
// offset of the entry's English text, or the number of the group below it.
//
// A table has no ordered index when it has no entries, when an English
// text lies 2 GiB or more into the table's texts (values are 31-bit
// offsets), or when the memory cannot be had; then a lookup takes another
// way, with the same answers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "table/table.h"

namespace quorvin {

struct TreeGroup {
  std::uint32_t lower;        // the first block of its tree's second level
  std::uint32_t values;       // the value of its first chunk
  std::uint32_t count;        // its distinct chunks at `offset`
  std::uint32_t offset;       // the bytes that its texts share
  std::uint32_t skip_length;  // of those, the ones after what the group above compared
  std::uint32_t skip_text;    // the offset of one of its texts
  std::uint64_t skip_chunk;   // the skipped bytes as a chunk, when they are eight or fewer
};

// Builds the ordered index of entries[0, count), which are sorted, each
// English text once, their keys in the shared-length phase (table.h), over
// the table's padded texts. On success the table owns the index's memory;
// otherwise it has none.
void BuildSearchTree(const TranslationEntry *entries, std::size_t count, const char *texts, SearchTree &tree);

// The table's copy of the English text `english` (of `length` bytes), or
// null; `table.tree` must be a built one.
const char *FindInTree(const TranslationTable &table, const char *english, std::size_t length);

}  // namespace quorvin
