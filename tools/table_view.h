// A loaded table as the library holds it, for the tool to show and compare.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quorvin.h"

namespace quorvin::tool {

struct TableDestroyer {
  void operator()(TranslationTable *table) const { QuorvinDestroy(table); }
};
using Table = std::unique_ptr<TranslationTable, TableDestroyer>;

// QuorvinCreate, as a host calls it.
Table LoadTable(const std::string &path);

// The (English, translated) pairs of the table, in its sorted order.
std::vector<std::pair<std::string, std::string>> Entries(const TranslationTable &table);

}  // namespace quorvin::tool
