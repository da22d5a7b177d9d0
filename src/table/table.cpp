// QuorvinCreate, QuorvinFind and QuorvinDestroy.
#include "table/table.h"

#include <cstdio>
#include <cstring>

#include "module/alloc.h"
#include "module/byte_buffer.h"
#include "table/chunk.h"
#include "table/reader.h"
#include "table/search.h"
#include "table/sort.h"

namespace quorvin {
namespace {

constexpr std::size_t kFirstCapacity = 100;
constexpr std::size_t kMaxEntries = INT32_MAX;
// Entries address texts by 32-bit offsets; the arena, with its padding,
// stays below 4 GiB. Past that, storing a pair fails like a short heap.
constexpr std::size_t kMaxArena = UINT32_MAX;

struct TableBuilder {
  TranslationEntry *entries = nullptr;
  std::size_t capacity = 0;
  std::size_t count = 0;
  ByteBuffer texts;

  ~TableBuilder() { Release(entries); }
};

bool GrowEntries(TableBuilder &b) {
  if (b.count == kMaxEntries) return false;
  std::size_t capacity = b.capacity ? b.capacity * 2 : kFirstCapacity;
  if (capacity > kMaxEntries) capacity = kMaxEntries;
  auto *grown = ReallocateArray(b.entries, capacity);
  if (!grown) return false;
  b.entries = grown;
  b.capacity = capacity;
  return true;
}

// Copies one pair into the builder; false when memory runs short (the pair
// is then dropped and the load ends). The arena always keeps room for its
// final padding.
bool StorePair(TableBuilder &b, const EntryTexts &pair) {
  if (b.count == b.capacity && !GrowEntries(b)) return false;
  std::size_t offset = b.texts.size();
  std::size_t bytes = pair.english_length + pair.translated_length + 2;
  if (bytes > kMaxArena - kChunkBytes - offset || !b.texts.Reserve(bytes + kChunkBytes)) return false;
  b.texts.Append(pair.english, pair.english_length + 1);
  b.texts.Append(pair.translated, pair.translated_length + 1);
  b.entries[b.count++] = {ChunkOf(pair.english, pair.english_length), static_cast<std::uint32_t>(offset), 0};
  return true;
}

// Keeps the last entry of each run of equal English texts; returns the count.
// The keys are in their shared-length phase (table.h): the kept entry takes
// over the shared length of the run's first.
std::size_t DropOverridden(TranslationEntry *entries, std::size_t count) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 1 < count && entries[i + 1].key == kSameAsPrevious) {
      entries[i + 1].key = entries[i].key;
      continue;
    }
    entries[kept++] = entries[i];
  }
  return kept;
}

void FinishTable(TableBuilder &b, TranslationTable &table) {
  if (b.count == 0) return;
  // The padding that PaddedChunkAt reads; StorePair kept room for it.
  std::memset(b.texts.data() + b.texts.size(), 0, kChunkBytes);
  b.texts.Resize(b.texts.size() + kChunkBytes);
  b.texts.ShrinkToFit();
  table.texts = b.texts.Detach();
  SortEntries(b.entries, b.count, table.texts);
  b.count = DropOverridden(b.entries, b.count);
  PrepareSearch(b.entries, b.count, table.texts);
  if (auto *fitted = ReallocateArray(b.entries, b.count)) b.entries = fitted;
  table.entries = b.entries;
  table.count = static_cast<std::int32_t>(b.count);
  b.entries = nullptr;
}

// The size of the file in bytes, or 0 when it cannot be told (a pipe, say);
// the file is back at its start.
std::size_t FileBytes(std::FILE *file) {
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::clearerr(file);
    return 0;
  }
  const long end = std::ftell(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) std::rewind(file);
  return end > 0 ? static_cast<std::size_t>(end) : 0;
}

// Gives the arena room for the file's texts at once: they are never longer
// than the file but for pseudo-translation and translations copied from
// their English texts, and then the arena grows as it fills. One block of
// the right size from the start spares the copies and page faults of growing
// it a doubling at a time. When it cannot be had, the arena just grows.
void ReserveArena(TableBuilder &b, std::size_t file_bytes) {
  if (file_bytes == 0) return;
  const std::size_t padded = file_bytes < kMaxArena - 2 * kChunkBytes ? file_bytes + 2 * kChunkBytes : kMaxArena;
  (void)b.texts.Reserve(padded);
}

void LoadPairs(LoadState &state, TableBuilder &builder) {
  EntryTexts pair;
  while (ReadEntry(state, pair)) {
    if (!StorePair(builder, pair)) break;
  }
}

}  // namespace
}  // namespace quorvin

using namespace quorvin;

extern "C" TranslationTable *QUORVIN_CALL QuorvinCreate(const char *file_name) {
  std::FILE *file = std::fopen(file_name ? file_name : "lang.txt", "rb");
  if (!file) return nullptr;
  std::setvbuf(file, nullptr, _IONBF, 0);  // the reader does its own large reads

  auto *table = static_cast<TranslationTable *>(Allocate(sizeof(TranslationTable)));
  LoadState state;
  if (!table || !StartLoad(state, file)) {
    Release(table);
    EndLoad(state);
    std::fclose(file);
    return nullptr;
  }
  *table = {0, nullptr, nullptr};
  {
    TableBuilder builder;
    ReserveArena(builder, FileBytes(file));
    LoadPairs(state, builder);
    EndLoad(state);
    std::fclose(file);
    FinishTable(builder, *table);
  }
  return table;
}

extern "C" const char *QUORVIN_CALL QuorvinFind(const TranslationTable *table, const char *english) {
  if (!table) return english;
  if (!english) return nullptr;
  std::size_t length = std::strlen(english);
  const TranslationEntry *found = FindEntry(*table, english, length);
  // The translated text follows the English one, which is `english` itself.
  return found ? table->texts + found->english + length + 1 : english;
}

extern "C" void QUORVIN_CALL QuorvinDestroy(TranslationTable *table) {
  if (!table) return;
  Release(table->entries);
  Release(table->texts);
  Release(table);
}
