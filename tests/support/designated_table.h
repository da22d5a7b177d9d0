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
    Designate(TranslationFile(pairs));
  }
  // A table loaded from the bytes of a whole translation file.
  explicit DesignatedTable(const std::string &file) { Designate(file); }
  ~DesignatedTable() {
    Quorvin_Global_Object = nullptr;
    QuorvinDestroy(table_);
  }
  DesignatedTable(const DesignatedTable &) = delete;
  DesignatedTable &operator=(const DesignatedTable &) = delete;

  TranslationTable *table() const { return table_; }

 private:
  void Designate(const std::string &bytes) {
    TempFile file(bytes);
    table_ = QuorvinCreate(file.path());
    Quorvin_Global_Object = table_;
  }

  TranslationTable *table_ = nullptr;
};

}  // namespace quorvin::testing
