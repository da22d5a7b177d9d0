#include "table/search_tree.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/alloc.h"
#include "base/small_array.h"
#include "table/chunk.h"
#include "table/sought_text.h"
#include "table/tree_block.h"

namespace quorvin {
namespace {

// A value with this bit is the number of a group; without it, the offset of
// an English text.
constexpr std::uint32_t kGroupValue = 0x80000000u;

// The levels of the tree of `count` keys, eight keys a block.
unsigned LevelsOf(std::size_t count) {
  if (count <= kTreeKeys) return 1;
  return (static_cast<unsigned>(std::bit_width(count - 1)) + kTreeKeyBits - 1) / kTreeKeyBits;
}

// The blocks of `level` (0 the top) in a tree of `levels` levels over
// `count` keys: a key of the last level per key, a key above per block below.
std::size_t BlocksAt(std::size_t count, unsigned levels, unsigned level) {
  return ((count - 1) >> (kTreeKeyBits * (levels - level))) + 1;
}

// The blocks of a tree's levels after its top.
std::size_t LowerBlocks(std::size_t count) {
  const unsigned levels = LevelsOf(count);
  std::size_t blocks = 0;
  for (unsigned level = 1; level < levels; ++level) blocks += BlocksAt(count, levels, level);
  return blocks;
}

// The chunk bits of its first `bytes` bytes (1 to 8).
constexpr std::uint64_t LeadingBytes(std::size_t bytes) { return UINT64_MAX << (64 - 8 * bytes); }

// A group while the index is built: its entries [begin, end), the bytes its
// texts share, the bytes that the group above compared, and its distinct
// chunks.
struct PendingGroup {
  std::uint32_t begin, end, offset, consumed, count;
};

// What entry i's text shares with the one before it (the keys' shared-length
// phase, table.h).
std::size_t SharedWithPrevious(const TranslationEntry *e, std::size_t i) {
  return static_cast<std::size_t>(e[i].key);
}

// Finds every group, the root first and each group's own groups after it, in
// the order in which their numbers are given. A group's sub-runs begin
// where a text shares fewer than offset + 8 bytes with the one before it.
bool FindGroups(const TranslationEntry *e, std::size_t count, SmallArray<PendingGroup, 16> &groups) {
  if (!groups.Push({0, static_cast<std::uint32_t>(count), 0, 0, 0})) return false;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::size_t begin = groups[g].begin, end = groups[g].end;
    std::size_t offset = end - begin > 1 ? SIZE_MAX : groups[g].consumed;
    for (std::size_t i = begin + 1; i < end; ++i) offset = std::min(offset, SharedWithPrevious(e, i));
    std::size_t distinct = 0, run = begin;
    for (std::size_t i = begin + 1; i <= end; ++i) {
      if (i < end && SharedWithPrevious(e, i) >= offset + kChunkBytes) continue;
      ++distinct;
      if (i - run > 1) {
        const PendingGroup below = {static_cast<std::uint32_t>(run), static_cast<std::uint32_t>(i), 0,
                                    static_cast<std::uint32_t>(offset + kChunkBytes), 0};
        if (!groups.Push(below)) return false;
      }
      run = i;
    }
    groups[g].offset = static_cast<std::uint32_t>(offset);
    groups[g].count = static_cast<std::uint32_t>(distinct);
  }
  return true;
}

// Where the index's parts lie in its one block of memory.
struct TreeLayout {
  std::size_t lower_blocks = 0, values = 0, bytes = 0;
};

bool LayOut(const SmallArray<PendingGroup, 16> &groups, TreeLayout &layout) {
  std::uint64_t lower = 0, values = 0;
  for (const PendingGroup &p : groups) {
    lower += LowerBlocks(p.count);
    values += p.count;
  }
  const std::uint64_t blocks = groups.size() + lower;
  const std::uint64_t bytes = blocks * sizeof(TreeBlock) + groups.size() * sizeof(TreeGroup) +
                              values * sizeof(std::uint32_t) + alignof(TreeBlock);
  if (blocks > UINT32_MAX || bytes != static_cast<std::size_t>(bytes)) return false;
  layout = {static_cast<std::size_t>(lower), static_cast<std::size_t>(values),
            static_cast<std::size_t>(bytes)};
  return true;
}

// The parts of an index being filled.
struct TreeParts {
  TreeBlock *blocks;
  TreeGroup *groups;
  std::uint32_t *values;
};

// Fills the levels above the last of a group's tree, from the last up.
void FillUpperLevels(TreeBlock *top, TreeBlock *lower, std::size_t count) {
  const unsigned levels = LevelsOf(count);
  // Where each level's blocks begin: the top apart, the others in order.
  TreeBlock *level_start[64 / kTreeKeyBits + 1];
  level_start[0] = top;
  TreeBlock *next = lower;
  for (unsigned level = 1; level < levels; ++level) {
    level_start[level] = next;
    next += BlocksAt(count, levels, level);
  }
  for (unsigned level = levels - 1; level-- > 0;) {
    const std::size_t below = BlocksAt(count, levels, level + 1);
    for (std::size_t b = 0; b < BlocksAt(count, levels, level); ++b) {
      for (unsigned slot = 0; slot < kTreeKeys; ++slot) {
        const std::size_t child = b * kTreeKeys + slot;
        SetTreeKey(level_start[level][b], slot,
                   child + 1 < below ? TreeKeyAt(level_start[level + 1][child], kTreeKeys - 1) : kTreeTop);
      }
    }
  }
}

// Fills group g: its record, its distinct chunks and their values, and its
// tree. `next_group` is the number of the next group that a sub-run gives.
void FillGroup(const TranslationEntry *e, const char *texts, const PendingGroup &p, std::size_t g,
               TreeParts parts, std::size_t &next_lower, std::size_t &next_value, std::size_t &next_group) {
  const std::size_t skip = p.offset - p.consumed;
  const char *first = texts + e[p.begin].english;
  parts.groups[g] = {
      static_cast<std::uint32_t>(next_lower),
      static_cast<std::uint32_t>(next_value),
      p.count,
      p.offset,
      static_cast<std::uint32_t>(skip),
      e[p.begin].english,
      skip > 0 && skip <= kChunkBytes ? PaddedChunkAt(first + p.consumed) & LeadingBytes(skip) : 0};
  TreeBlock *top = parts.blocks + g, *lower = parts.blocks + next_lower;
  const unsigned levels = LevelsOf(p.count);
  TreeBlock *last_level = top;
  if (levels > 1) last_level = lower + LowerBlocks(p.count) - BlocksAt(p.count, levels, levels - 1);
  std::uint32_t *values = parts.values + next_value;
  std::size_t slot = 0, run = p.begin;
  for (std::size_t i = p.begin + 1; i <= p.end; ++i) {
    if (i + kReadAhead < p.end) __builtin_prefetch(texts + e[i + kReadAhead].english + p.offset);
    if (i < p.end && SharedWithPrevious(e, i) >= p.offset + kChunkBytes) continue;
    SetTreeKey(last_level[slot / kTreeKeys], slot % kTreeKeys,
               PaddedChunkAt(texts + e[run].english + p.offset));
    values[slot++] = i - run == 1 ? e[run].english : kGroupValue | static_cast<std::uint32_t>(next_group++);
    run = i;
  }
  for (; slot % kTreeKeys != 0; ++slot) SetTreeKey(last_level[slot / kTreeKeys], slot % kTreeKeys, kTreeTop);
  FillUpperLevels(top, lower, p.count);
  next_lower += LowerBlocks(p.count);
  next_value += p.count;
}

// Whether the sought text has the bytes that group's texts share after what
// the group above compared (to `offset - skip_length`), which it reaches.
template <class Text>
bool HasSkippedBytes(const TreeGroup &group, const Text &sought, const char *english, std::size_t length,
                     const char *texts) {
  if (group.skip_length == 0) return true;
  const std::size_t from = group.offset - group.skip_length;
  if (group.skip_length <= kChunkBytes) {
    return (sought.ChunkAt(from) & LeadingBytes(group.skip_length)) == group.skip_chunk;
  }
  return length >= group.offset &&
         std::memcmp(english + from, texts + group.skip_text + from, group.skip_length) == 0;
}

// The search from the root group down, each group's tree searched with
// Count (tree_block.h).
template <class Count, class Text>
const char *Descend(const TranslationTable &table, const Text &sought, const char *english,
                    std::size_t length) {
  const SearchTree &tree = table.tree;
  std::uint32_t g = 0;
  for (;;) {
    const TreeGroup &group = tree.groups[g];
    const TreeBlock *block = tree.blocks + g;
    if (!HasSkippedBytes(group, sought, english, length, table.texts)) return nullptr;
    const std::uint64_t chunk = sought.ChunkAt(group.offset);
    const TreeProbe probe = ProbeOf(chunk);
    const unsigned levels = LevelsOf(group.count);
    std::size_t at = 0;  // the block's number in its level
    std::size_t next_level = group.lower;
    for (unsigned level = 1; level < levels; ++level) {
      at = at * kTreeKeys + Count::Below(*block, probe);
      block = tree.blocks + next_level + at;
      next_level += BlocksAt(group.count, levels, level);
    }
    __builtin_prefetch(tree.values + group.values + at * kTreeKeys);
    const unsigned slot = Count::Below(*block, probe);
    const std::size_t position = at * kTreeKeys + slot;
    if (position >= group.count || TreeKeyAt(*block, slot) != chunk) return nullptr;
    const std::uint32_t value = tree.values[group.values + position];
    if (value & kGroupValue) {
      g = value & ~kGroupValue;
      continue;
    }
    // One entry: the texts agree up to the end of the chunk, and the one that
    // ends in it ends there in both.
    const char *text = table.texts + value;
    if (ChunkIsLast(chunk)) return text;
    const std::size_t from = group.offset + kChunkBytes;
    return std::strcmp(text + from, english + from) == 0 ? text : nullptr;
  }
}

template <class Count>
const char *FindWith(const TranslationTable &table, const char *english, std::size_t length) {
  if (length <= kCopied) return Descend<Count>(table, CopiedText(english, length), english, length);
  return Descend<Count>(table, LongText(english, length), english, length);
}

#if defined(QUORVIN_TREE_SSE2_IF_PRESENT)
[[gnu::target("sse2"), gnu::flatten]] const char *FindBySse2(const TranslationTable &table,
                                                             const char *english, std::size_t length) {
  return FindWith<CountBySse2>(table, english, length);
}
#endif

}  // namespace

void BuildSearchTree(const TranslationEntry *entries, std::size_t count, const char *texts,
                     SearchTree &tree) {
  tree = {};
  if (count == 0) return;
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i].english >= kGroupValue) return;  // a value could not tell it from a group
  }
  SmallArray<PendingGroup, 16> groups;
  TreeLayout layout;
  if (!FindGroups(entries, count, groups) || !LayOut(groups, layout)) return;
  void *memory = Allocate(layout.bytes);
  if (!memory) return;
  const auto aligned = (reinterpret_cast<std::uintptr_t>(memory) + alignof(TreeBlock) - 1) &
                       ~std::uintptr_t{alignof(TreeBlock) - 1};
  auto *blocks = reinterpret_cast<TreeBlock *>(aligned);
  auto *records = reinterpret_cast<TreeGroup *>(blocks + groups.size() + layout.lower_blocks);
  auto *values = reinterpret_cast<std::uint32_t *>(records + groups.size());
  const TreeParts parts = {blocks, records, values};
  std::size_t next_lower = groups.size(), next_value = 0, next_group = 1;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    FillGroup(entries, texts, groups[g], g, parts, next_lower, next_value, next_group);
  }
  tree = {memory, blocks, records, values};
}

const char *FindInTree(const TranslationTable &table, const char *english, std::size_t length) {
#if defined(QUORVIN_TREE_KEY_BY_KEY)  // a trial: no SSE2
  return FindWith<CountKeyByKey>(table, english, length);
#elif defined(QUORVIN_TREE_SSE2_IF_PRESENT)
  // One test of the processor's features (read by the compiler's runtime
  // when the module starts) per lookup.
  if (__builtin_cpu_supports("sse2")) return FindBySse2(table, english, length);
  return FindWith<CountKeyByKey>(table, english, length);
#elif defined(QUORVIN_TREE_SSE2)
  return FindWith<CountBySse2>(table, english, length);
#else
  return FindWith<CountKeyByKey>(table, english, length);
#endif
}

}  // namespace quorvin
