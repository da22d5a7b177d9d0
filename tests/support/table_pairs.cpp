#include "support/table_pairs.h"

#include "support/temp_file.h"
#include "table/table.h"

namespace quorvin::testing {

Pairs TablePairs(const TranslationTable *table) {
  Pairs pairs;
  if (!table) return pairs;
  for (std::int32_t i = 0; i < table->count; ++i) {
    const char *english = table->texts + table->entries[i].english;
    std::string key(english);
    pairs.emplace_back(key, std::string(english + key.size() + 1));
  }
  return pairs;
}

Pairs LoadPairs(std::string_view bytes, bool *loaded) {
  TempFile file(bytes);
  TranslationTable *table = QuorvinCreate(file.path());
  if (loaded) *loaded = table != nullptr;
  Pairs pairs = TablePairs(table);
  QuorvinDestroy(table);
  return pairs;
}

}  // namespace quorvin::testing
