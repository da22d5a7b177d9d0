// QuorvinCreate, QuorvinFind and QuorvinDestroy.
#include "table/table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "module/alloc.h"
#include "module/byte_buffer.h"
#include "table/reader.h"

namespace quorvin {

int CompareEntries(const char *a, const char *b) {
  int c = std::strcmp(a, b);  // strcmp compares bytes as unsigned char
  return (c > 0) - (c < 0);
}

namespace {

constexpr std::size_t kFirstCapacity = 100;
constexpr std::size_t kMaxEntries = INT32_MAX;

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
// is then dropped and the load ends).
bool StorePair(TableBuilder &b, const EntryTexts &pair) {
  if (b.count == b.capacity && !GrowEntries(b)) return false;
  std::size_t offset = b.texts.size();
  if (!b.texts.Append(pair.english, pair.english_length + 1)) return false;
  if (!b.texts.Append(pair.translated, pair.translated_length + 1)) {
    b.texts.Resize(offset);
    return false;
  }
  b.entries[b.count++] = {PrefixOf(pair.english), offset};
  return true;
}

// Sorts by English text; equal texts keep the file's order, which the offsets
// give, so that the last one of a run is the last one of the file.
void SortEntries(TranslationEntry *entries, std::size_t count, const char *texts) {
  std::sort(entries, entries + count, [texts](const TranslationEntry &a, const TranslationEntry &b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (!PrefixIsWhole(a.prefix)) {
      int c = std::strcmp(texts + a.english + 8, texts + b.english + 8);
      if (c != 0) return c < 0;
    }
    return a.english < b.english;
  });
}

bool SameKey(const TranslationEntry &a, const TranslationEntry &b, const char *texts) {
  return a.prefix == b.prefix &&
         (PrefixIsWhole(a.prefix) || std::strcmp(texts + a.english + 8, texts + b.english + 8) == 0);
}

// Keeps the last entry of each run of equal English texts; returns the count.
std::size_t DropOverridden(TranslationEntry *entries, std::size_t count, const char *texts) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 1 < count && SameKey(entries[i], entries[i + 1], texts)) continue;
    entries[kept++] = entries[i];
  }
  return kept;
}

void FinishTable(TableBuilder &b, TranslationTable &table) {
  b.texts.ShrinkToFit();
  table.texts = b.texts.Detach();
  if (b.count == 0) return;
  SortEntries(b.entries, b.count, table.texts);
  b.count = DropOverridden(b.entries, b.count, table.texts);
  if (auto *fitted = ReallocateArray(b.entries, b.count)) b.entries = fitted;
  table.entries = b.entries;
  table.count = static_cast<std::int32_t>(b.count);
  b.entries = nullptr;
}

// Less-than and equality of an entry against a sought text and its prefix.
int CompareWithEntry(const TranslationEntry &e, const char *texts, std::uint64_t key,
                     const char *english) {
  if (e.prefix != key) return e.prefix < key ? -1 : 1;
  if (PrefixIsWhole(key)) return 0;
  return CompareEntries(texts + e.english + 8, english + 8);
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
  const std::uint64_t key = PrefixOf(english);
  const TranslationEntry *first = table->entries;
  std::size_t n = static_cast<std::size_t>(table->count);
  // Lower bound: the first entry not less than the sought text.
  while (n > 0) {
    std::size_t half = n / 2;
    if (CompareWithEntry(first[half], table->texts, key, english) < 0) {
      first += half + 1;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  const TranslationEntry *end = table->entries + table->count;
  if (first == end || CompareWithEntry(*first, table->texts, key, english) != 0) return english;
  const char *found = table->texts + first->english;
  return found + std::strlen(found) + 1;
}

extern "C" void QUORVIN_CALL QuorvinDestroy(TranslationTable *table) {
  if (!table) return;
  Release(table->entries);
  Release(table->texts);
  Release(table);
}
