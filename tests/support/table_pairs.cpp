/*
 * Turns loaded tables into values that tests can compare with ==: the pairs alone, or a text that
 * adds the forms and plural choices. MemoryTableContents and LoadPairs build a table from bytes,
 * pass it to TableContents or TablePairs, and destroy it before returning, so what they return is
 * a copy that outlives the table.
 */
#include "support/table_pairs.h"

#include <algorithm>
#include <memory>

#include "support/temp_file.h"
#include "table/table.h"

namespace quorvin::testing {

Pairs TablePairs(const TranslationTable *table) {
  Pairs pairs;
  if (!table) return pairs;
  for (std::int32_t i = 0; i < table->count; ++i) {
    const EntryPair pair = EntryAt(*table, static_cast<std::size_t>(i));
    pairs.emplace_back(pair.english, pair.translated);
  }
  return pairs;
}

std::string TableContents(const TranslationTable *table) {
  if (!table) return "(none)";
  const char *charset = QuorvinCharset(table);
  std::string contents = "nplurals " + std::to_string(table->plural_rule.nplurals) + ", charset " +
                         (charset ? charset : "(none)");
  for (std::int32_t i = 0; i < table->count; ++i) {
    const EntryPair pair = EntryAt(*table, static_cast<std::size_t>(i));
    contents += "\n" + std::to_string(pair.form_byte) + " [" + pair.english + "]";
    for (std::uint32_t k = 0; k < pair.forms; ++k) contents += " [" + std::string(FormAt(pair, k)) + "]";
    if (pair.forms < 2) continue;
    // The form that the rule selects for each n, by its index.
    contents += " selects";
    for (unsigned long n = 0; n <= 120; ++n) {
      const char *form = QuorvinFindPlural(table, pair.english, "", n);
      // Ends as pair.forms when no form matches, so an answer from outside a two-form entry shows
      // as 2.
      std::uint32_t k = 0;
      while (k < pair.forms && FormAt(pair, k) != form) ++k;
      contents += " " + std::to_string(k);
    }
  }
  return contents;
}

std::string MemoryTableContents(std::string_view bytes) {
  auto copy = std::make_unique<char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), copy.get());
  TranslationTable *table = QuorvinCreateFromMemory(copy.get(), bytes.size());
  copy.reset();
  std::string contents = TableContents(table);
  QuorvinDestroy(table);
  return contents;
}

Pairs LoadPairs(std::string_view bytes, bool *loaded) {
  TempFile file(bytes);
  TranslationTable *table = QuorvinCreate(file.path());
  // A null table and an empty one both give no pairs; only this flag tells them apart. The file
  // stays on disk until the function returns.
  if (loaded) *loaded = table != nullptr;
  Pairs pairs = TablePairs(table);
  QuorvinDestroy(table);
  return pairs;
}

}  // namespace quorvin::testing
