// The translation table: the pairs of one file, sorted by English text.
//
// Layout. Every text lives in one block of memory, `texts`, pair after pair,
// with eight zero bytes at the end. A pair is its form byte (below), its
// English text and its NUL, then its forms, each with its NUL: the
// translation, then its plural forms, if it has any. The entries are sorted by the unsigned bytes of their
// English texts, and each English text occurs once (the last pair of the file
// that gives it wins). Each entry is 16 bytes: the offset of its English
// text, the eleven bytes of that text that its probe in the binary search
// compares, and how much further the text goes along with the text below its
// probe's range than with the one above (its lean, search.h), so that most
// probes touch no text at all. Most tables also have a hash side-index over
// the entries (search_index.h), which lookups then take instead; the binary
// search is prepared only for a table without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "plural/rule.h"
#include "quorvin.h"
#include "table/language_names.h"

namespace quorvin {

// The most bytes of text a table holds: entries address their texts by 32-bit
// offsets into one arena, which with its padding stays below 4 GiB. A pair
// whose texts would take it further is left out, as when memory runs short.
inline constexpr std::size_t kMaxTableTextBytes = UINT32_MAX;
// The arena's zero bytes after the last text (chunk.h reads eight at a time).
inline constexpr std::size_t kTableTextPadding = 8;

// The byte before each English text: how many forms the pair has, and
// whether they are all copies of the English texts (an untranslated plural
// message) and the file gives the pair an English plural.
inline constexpr unsigned char kFormCountMask = 0x0F;  // the forms less one
inline constexpr unsigned char kFormsUntranslated = 0x10;
inline constexpr unsigned char kFormsHaveEnglishPlural = 0x20;

// The arena bytes that a pair takes: its form byte, its English text and
// its forms (`forms_bytes`: their lengths and terminators together).
constexpr std::size_t PairTextBytes(std::size_t english_length, std::size_t forms_bytes) {
  return 1 + english_length + 1 + forms_bytes;
}

// Whether a pair of `bytes` still fits an arena that holds `used` bytes.
constexpr bool FitsTableText(std::size_t used, std::size_t bytes) {
  return bytes <= kMaxTableTextBytes - kTableTextPadding - used;
}

struct TranslationEntry {
  // `key` holds four things in turn while the table is built; each step reads
  // the phase that the step before it left:
  //
  //   phase          left by                     holds
  //   first chunk    StorePair (table.cpp)       the text's first eight bytes (chunk.h), and
  //                                              `tail` the text's TextHash (search_index.h)
  //   shared length  SortEntries (sort.cpp)      the bytes that the text shares with the
  //                                              text before it, or kSameAsPrevious (sort.h)
  //                  DropOverridden (table.cpp)  the same, with no kSameAsPrevious left
  //   (a table with a hash side-index stops here: its keys are not read again)
  //   probe place    PlaceProbes (search.cpp)    from << 8 | lean: the byte from which the
  //                                              entry's probe compares, and its lean
  //   search key     ReadKeys (search.cpp)       the text's eight bytes from there, as
  //                                              FindEntry compares them
  //
  // (Inside SortEntries the keys hold whichever chunks the sort is at.)
  std::uint64_t key;
  std::uint32_t english;  // offset in TranslationTable::texts
  std::uint32_t tail;     // the next three bytes, and the probe's lean (search.h)
};

// The hash side-index over the sorted entries (search_index.h); slots is
// null when the table has none.
struct SearchIndex {
  std::uint32_t *slots;         // slot_count homes and kLongestProbe slots after them
  std::uint32_t slot_count;     // the homes
  unsigned index_bits;          // the low bits of a slot that number its entry
  std::uint32_t longest_probe;  // the most slots that any entry lies after its home
};

// The entries whose English texts begin with byte b are
// entries[first_byte_starts[b], first_byte_starts[b + 1]) (search.h).
inline constexpr std::size_t kFirstByteRanges = 256;

}  // namespace quorvin

struct TranslationTable {
  std::int32_t count;                                              // number of entries
  quorvin::TranslationEntry *entries;                              // sorted; null when there are none
  char *texts;                                                     // every text of the table
  quorvin::PluralRule plural_rule;                                 // which form a number selects
  std::uint32_t first_byte_starts[quorvin::kFirstByteRanges + 1];  // where each first byte's entries begin
  quorvin::SearchIndex index;                                      // the hash side-index, if it has one
  char *charset;  // the name of the file's code page (QuorvinCharset), or null
  char language[quorvin::kMaxLanguageName + 1];  // the language it was loaded for, or empty (QuorvinLanguage)
};

namespace quorvin {

struct EntryPair {
  const char *english;
  const char *translated;   // form 0
  std::uint32_t forms;      // 1 + the plural forms, which follow `translated`
  unsigned char form_byte;  // kFormsUntranslated, kFormsHaveEnglishPlural
};

// Entry i (0 <= i < table.count) of a table in sorted order: its English
// text, after its form byte, and its forms, each after the NUL of the one
// before.
inline EntryPair EntryAt(const TranslationTable &table, std::size_t i) {
  const char *english = table.texts + table.entries[i].english;
  const auto form_byte = static_cast<unsigned char>(english[-1]);
  return {english, english + std::strlen(english) + 1, (form_byte & kFormCountMask) + 1u, form_byte};
}

// A lookup of a key: the table's translation, or the caller's own English
// text (after the key's context), which `english` always points at.
struct Lookup {
  const char *found;
  const char *english;
};

// QuorvinFind's answer, and the English text of the key with it, for the
// callers that need both (formatting). A null `key` finds null.
Lookup FindMessage(const TranslationTable *table, const char *key);

// The form k places after `form` in the arena, each after the NUL of the
// one before.
inline const char *SkipForms(const char *form, std::uint32_t k) {
  for (; k > 0; --k) form += std::strlen(form) + 1;
  return form;
}

// Form k (k < entry.forms) of an entry.
inline const char *FormAt(const EntryPair &entry, std::uint32_t k) { return SkipForms(entry.translated, k); }

}  // namespace quorvin
