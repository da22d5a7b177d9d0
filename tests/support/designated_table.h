// A table loaded from (English, translated) pairs and designated for
// QuorvinFormat while the object lives; an empty list designates none.
#pragma once

#include <string>

#include "quorvin.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"

namespace quorvin::testing {

inline std::string TranslationFile(const Pairs &pairs) {
  std::string file;
  for (const auto &[english, translated] : pairs) {
    file += PairRecord(english, translated);
  }
  return file;
}

class DesignatedTable {
 public:
  explicit DesignatedTable(const Pairs &pairs) {
    if (pairs.empty()) return;
    TempFile file(TranslationFile(pairs));
    table_ = QuorvinCreate(file.path());
    Quorvin_Global_Object = table_;
  }
  ~DesignatedTable() {
    Quorvin_Global_Object = nullptr;
    QuorvinDestroy(table_);
  }
  DesignatedTable(const DesignatedTable &) = delete;
  DesignatedTable &operator=(const DesignatedTable &) = delete;

  TranslationTable *table() const { return table_; }

 private:
  TranslationTable *table_ = nullptr;
};

}  // namespace quorvin::testing
