/*
 * Copies a loaded table's entries into strings that outlive it, going through a temporary file
 * when given raw bytes.
 */
#include "support/table_pairs.h"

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

Pairs LoadPairs(std::string_view bytes, bool *loaded) {
  TempFile file(bytes);
  TranslationTable *table = QuorvinCreate(file.path());
  // The pairs are empty both for a null table and for one without entries; this flag tells the two
  // apart.
  if (loaded) *loaded = table != nullptr;
  Pairs pairs = TablePairs(table);
  QuorvinDestroy(table);
  return pairs;
}

}  // namespace quorvin::testing
