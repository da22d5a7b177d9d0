// QuorvinCreate, QuorvinFind, QuorvinFindPlural, QuorvinCharset and
// QuorvinDestroy.
#include "table/table.h"

#include <cstdio>
#include <cstring>

#include "base/alloc.h"
#include "base/byte_buffer.h"
#include "base/growth.h"
#include "base/message_key.h"
#include "plural/evaluate.h"
#include "table/chunk.h"
#include "table/load.h"
#include "table/read/reader.h"
#include "table/read/translation_file.h"
#include "table/search.h"
#include "table/search_index.h"
#include "table/sort.h"

namespace quorvin {
namespace {

constexpr std::size_t kFirstCapacity = 100;
// What a pair of an ordinary file takes of it, at the least: its two header
// lines alone take 23 bytes, and user-interface texts run to tens of bytes
// each. The entry array's first capacity comes from the bytes of the file
// after its first pair with it (LoadPairs).
constexpr std::size_t kTypicalPairBytes = 64;
constexpr std::size_t kMaxEntries = INT32_MAX;
constexpr std::size_t kMaxArena = kMaxTableTextBytes;

struct TableBuilder {
  TranslationEntry *entries = nullptr;
  std::size_t capacity = 0;
  std::size_t count = 0;
  std::size_t first_capacity = kFirstCapacity;  // what the first growth asks for (TypicalEntries)
  ByteBuffer texts;

  ~TableBuilder() { Release(entries); }
};

// As many entries as `bytes` of a file ordinarily hold pairs, and at least
// 100. Grown from 100 entries a doubling at a time, the entry array
// would be copied on every growth, and its small steps would stay behind as
// resident heap pages that the table does not use; one block of this size
// is filled where it lies, its pages made resident only as the entries reach
// them, and what is left over goes back at the end (FitEntries). A file of
// shorter pairs grows it on from there.
std::size_t TypicalEntries(std::uint64_t bytes) {
  const std::uint64_t typical = bytes / kTypicalPairBytes;
  if (typical <= kFirstCapacity) return kFirstCapacity;
  return typical < kMaxEntries ? static_cast<std::size_t>(typical) : kMaxEntries;
}

// The first growth gives the builder's first capacity, or 100 entries when
// that cannot be had; each later one doubles.
bool GrowEntries(TableBuilder &b) {
  if (b.count == kMaxEntries) return false;
  if (b.capacity == 0 && b.first_capacity > kFirstCapacity) {
    if (auto *entries = AllocateArray<TranslationEntry>(b.first_capacity)) {
      b.entries = entries;
      b.capacity = b.first_capacity;
      return true;
    }
  }
  std::size_t capacity = GrownCapacity(b.capacity, b.count + 1, kFirstCapacity);
  if (capacity > kMaxEntries) capacity = kMaxEntries;
  auto *grown = ReallocateArray(b.entries, capacity);
  if (!grown) return false;
  b.entries = grown;
  b.capacity = capacity;
  return true;
}

enum class Stored { kPair, kDropped, kTableFull };

// Copies one pair into the builder. When memory runs short for its texts, or
// they would take the arena past its 4 GiB, the pair is dropped and the load
// goes on; only an entry array that cannot grow ends it. The arena always
// keeps room for its final padding.
Stored StorePair(TableBuilder &b, const EntryTexts &pair) {
  if (b.count == b.capacity && !GrowEntries(b)) return Stored::kTableFull;
  std::size_t forms_bytes = pair.translated_length + 1;
  for (std::size_t i = 1; i < pair.form_count; ++i) forms_bytes += pair.plural_forms[i - 1].length() + 1;
  const std::size_t offset = b.texts.size();
  const std::size_t bytes = PairTextBytes(pair.english_length, forms_bytes);
  if (!FitsTableText(offset, bytes) || !b.texts.Reserve(bytes + kChunkBytes)) return Stored::kDropped;
  char *at = b.texts.data() + offset;
  *at++ = static_cast<char>((pair.form_count - 1) | (pair.untranslated ? kFormsUntranslated : 0) |
                            (pair.english_plural ? kFormsHaveEnglishPlural : 0));
  auto put = [&at](const char *text, std::size_t length) {
    std::memcpy(at, text, length + 1);  // with its NUL
    at += length + 1;
  };
  put(pair.english, pair.english_length);
  put(pair.translated, pair.translated_length);
  for (std::size_t i = 1; i < pair.form_count; ++i)
    put(pair.plural_forms[i - 1].text(), pair.plural_forms[i - 1].length());
  b.texts.Resize(offset + bytes);
  b.entries[b.count++] = {ChunkOf(pair.english, pair.english_length), static_cast<std::uint32_t>(offset + 1),
                          TextHash(pair.english, pair.english_length)};
  return Stored::kPair;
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

// Gives the entry array's spare capacity back, when the smaller block can be
// had (it always can, but the seam promises nothing).
void FitEntries(TableBuilder &b) {
  if (b.capacity == b.count) return;
  if (auto *fitted = ReallocateArray(b.entries, b.count)) {
    b.entries = fitted;
    b.capacity = b.count;
  }
}

void FinishTable(TableBuilder &b, TranslationTable &table) {
  if (b.count == 0) return;
  // Before the sort takes its scratch memory: the spare entries of the
  // reservation go back first.
  FitEntries(b);
  // The padding that PaddedChunkAt reads; StorePair kept room for it.
  std::memset(b.texts.data() + b.texts.size(), 0, kChunkBytes);
  b.texts.Resize(b.texts.size() + kChunkBytes);
  b.texts.ShrinkToFit();
  table.texts = b.texts.Detach();
  SortEntries(b.entries, b.count, table.texts);
  b.count = DropOverridden(b.entries, b.count);
  // The binary search is the lookup only of a table without an index.
  BuildSearchIndex(b.entries, b.count, table.index);
  if (!table.index.slots) PrepareSearch(b.entries, b.count, table.texts, table.first_byte_starts);
  FitEntries(b);  // the overridden entries
  table.entries = b.entries;
  table.count = static_cast<std::int32_t>(b.count);
  b.entries = nullptr;
}

// Gives the arena room for the file's texts at once: they are never longer
// than the file but for pseudo-translation and translations copied from
// their English texts, and then the arena grows as it fills. One block of
// the right size from the start spares the copies and page faults of growing
// it a doubling at a time. When it cannot be had, the arena just grows.
void ReserveArena(TableBuilder &b, std::uint64_t file_size) {
  if (file_size == 0) return;
  const std::size_t padded = file_size < kMaxArena - 2 * kChunkBytes
                                 ? static_cast<std::size_t>(file_size) + 2 * kChunkBytes
                                 : kMaxArena;
  (void)b.texts.Reserve(padded);
}

// What a file's rule blocks gave the table.
enum class RuleRead {
  kNone,  // no rule block with text: the rule so far stays
  kRead,  // the rule of its last one (the default when it is malformed) replaces the rule so far
  kLost,  // memory ran short for the rule (its text or its code): the table has the default rule,
          // or an earlier file's, not the one that the file's plural pairs were written for
};

RuleRead ReadRule(const LoadState &state, PluralRule &rule) {
  if (state.plural_rule_lost) return RuleRead::kLost;
  if (!state.plural_rule_read || !state.plural_rule.present) return RuleRead::kNone;
  ReleasePluralRule(rule);
  return ParsePluralForms(state.plural_rule.text(), state.plural_rule.length(), rule) ==
                 PluralRuleStatus::kOutOfMemory
             ? RuleRead::kLost
             : RuleRead::kRead;
}

// Leaves out every pair with plural forms, for a table whose rule was lost:
// their forms would be chosen by another language's rule.
void DropPluralPairs(TableBuilder &b) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < b.count; ++i) {
    const auto form_byte = static_cast<unsigned char>(b.texts.data()[b.entries[i].english - 1]);
    if ((form_byte & kFormCountMask) == 0) b.entries[kept++] = b.entries[i];
  }
  b.count = kept;
}

// The name of the file's code page, for QuorvinCharset, in place of an
// earlier file's; the table keeps an earlier file's name when this one names
// none, and has none when memory for the copy runs short.
void ReadCharset(const LoadState &state, TranslationTable &table) {
  std::size_t length = 0;
  const char *name = DeclaredCharset(state, &length);
  if (!name) return;
  Release(table.charset);
  table.charset = static_cast<char *>(Allocate(length + 1));
  if (table.charset) {
    std::memcpy(table.charset, name, length);
    table.charset[length] = '\0';
  }
}

// The entry array's first capacity is set when the first pair has been read,
// from what the sources hold after it (TypicalEntries): a file that is mostly
// one large pair, with nothing after it, gets the 100 entries of a small
// file rather than room for pairs that are not there. `later_bytes`: the
// bytes of the sources after this one. False when the entry array could not
// grow: the load ends there, in this source.
bool LoadPairs(LoadState &state, TableBuilder &builder, std::uint64_t size, std::uint64_t later_bytes) {
  EntryTexts pair;
  while (ReadEntry(state, pair)) {
    if (builder.capacity == 0) {
      const std::uint64_t read = FileOffset(state.lines);
      builder.first_capacity = TypicalEntries((read < size ? size - read : 0) + later_bytes);
    }
    if (StorePair(builder, pair) == Stored::kTableFull) return false;
  }
  return true;
}

bool StartSource(LoadState &state, const TableSource &source) {
  if (source.file) {
    std::setvbuf(source.file, nullptr, _IONBF, 0);  // the reader does its own large reads
    return StartLoad(state, source.file);
  }
  return StartLoad(state, source.bytes, static_cast<std::size_t>(source.size));
}

void CloseSources(const TableSource *sources, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (sources[i].file) std::fclose(sources[i].file);
  }
}

// Reads the sources into the table; false when a source's read buffer cannot
// be had. When the entry array cannot grow, the load ends as it ends in one
// file: the table keeps the pairs read so far, and no later source is read.
// When a source's rule is lost and no later one gives the table its rule,
// the table keeps no pair with plural forms.
bool LoadSources(const TableSource *sources, std::size_t count, TranslationTable &table) {
  std::uint64_t later = 0;
  for (std::size_t i = 0; i < count; ++i) later += sources[i].size;
  TableBuilder builder;
  bool room = true, rule_lost = false;
  for (std::size_t i = 0; i < count && room; ++i) {
    LoadState state;
    if (!StartSource(state, sources[i])) {
      EndLoad(state);
      return false;
    }
    if (i == 0) ReserveArena(builder, later);
    later -= sources[i].size;
    room = LoadPairs(state, builder, sources[i].size, later);
    switch (ReadRule(state, table.plural_rule)) {
      case RuleRead::kNone: break;
      case RuleRead::kRead: rule_lost = false; break;
      case RuleRead::kLost: rule_lost = true; break;
    }
    ReadCharset(state, table);
    EndLoad(state);
  }
  if (rule_lost) DropPluralPairs(builder);
  FinishTable(builder, table);
  return true;
}

}  // namespace

TranslationTable *CreateTable(const TableSource *sources, std::size_t count, const char *language) {
  auto *table = static_cast<TranslationTable *>(Allocate(sizeof(TranslationTable)));
  if (!table) {
    CloseSources(sources, count);
    return nullptr;
  }
  *table = {0, nullptr, nullptr, DefaultPluralRule(), {}, {}, nullptr, {}};
  if (language) std::memcpy(table->language, language, std::strlen(language) + 1);
  const bool loaded = LoadSources(sources, count, *table);
  CloseSources(sources, count);
  if (!loaded) {
    QuorvinDestroy(table);
    return nullptr;
  }
  return table;
}

}  // namespace quorvin

using namespace quorvin;

extern "C" TranslationTable *QUORVIN_CALL QuorvinCreate(const char *file_name) {
  TableSource source{nullptr, nullptr, 0};
  source.file = OpenTranslationFile(file_name ? file_name : "lang.txt", &source.size);
  return source.file ? CreateTable(&source, 1, nullptr) : nullptr;
}

#if defined(_WIN32)
extern "C" TranslationTable *QUORVIN_CALL QuorvinCreateW(const wchar_t *file_name) {
  TableSource source{nullptr, nullptr, 0};
  source.file = OpenTranslationFileW(file_name ? file_name : L"lang.txt", &source.size);
  return source.file ? CreateTable(&source, 1, nullptr) : nullptr;
}
#endif

extern "C" TranslationTable *QUORVIN_CALL QuorvinCreateFromMemory(const char *bytes, size_t size) {
  if (!bytes && size > 0) return nullptr;
  const TableSource source{nullptr, bytes, size};
  return CreateTable(&source, 1, nullptr);
}

namespace quorvin {

// `key` is the message's key: a message with a context is looked up by its
// context, 0x04 and its English text. Where the table has no pair for it,
// the answer is the caller's own English text, after the key's first 0x04.
Lookup FindMessage(const TranslationTable *table, const char *key) {
  if (!key) return {nullptr, nullptr};
  const std::size_t length = std::strlen(key);
  const TranslationEntry *found = table ? FindEntry(*table, key, length) : nullptr;
  const char *english = EnglishOfKey(key, length);
  // The translated text follows the key, which is the caller's text itself.
  return {found ? table->texts + found->english + length + 1 : english, english};
}

}  // namespace quorvin

// The same answer as FindMessage's, without the English text of a key that
// the table holds.
extern "C" const char *QUORVIN_CALL QuorvinFind(const TranslationTable *table, const char *english) {
  if (!english) return nullptr;
  const std::size_t length = std::strlen(english);
  const TranslationEntry *found = table ? FindEntry(*table, english, length) : nullptr;
  return found ? table->texts + found->english + length + 1 : EnglishOfKey(english, length);
}

extern "C" const char *QUORVIN_CALL QuorvinFindPlural(const TranslationTable *table, const char *english,
                                                      const char *english_plural, unsigned long n) {
  if (!table || !english || !english_plural) return n == 1 ? EnglishOfKey(english) : english_plural;
  const std::size_t length = std::strlen(english);
  const TranslationEntry *found = FindEntry(*table, english, length);
  if (!found) return n == 1 ? EnglishOfKey(english, length) : english_plural;
  const unsigned char form_byte = static_cast<unsigned char>(table->texts[found->english - 1]);
  const std::uint32_t forms = (form_byte & kFormCountMask) + 1u;
  const char *form = table->texts + found->english + length + 1;  // form 0
  std::uint32_t index;
  if (form_byte & kFormsUntranslated) {
    // Chosen as for a message the file lacks, by n == 1, not by the rule:
    // form 0 is a copy of the English text, form 1 of the English plural.
    if (n == 1) return form;
    if (!(form_byte & kFormsHaveEnglishPlural) || forms < 2) return english_plural;
    index = 1;
  } else {
    index = SelectPluralForm(table->plural_rule, n, forms);
  }
  return SkipForms(form, index);
}

extern "C" const char *QUORVIN_CALL QuorvinCharset(const TranslationTable *table) {
  return table ? table->charset : nullptr;
}

extern "C" void QUORVIN_CALL QuorvinDestroy(TranslationTable *table) {
  if (!table) return;
  Release(table->charset);
  Release(table->index.slots);
  Release(table->entries);
  Release(table->texts);
  ReleasePluralRule(table->plural_rule);
  Release(table);
}
