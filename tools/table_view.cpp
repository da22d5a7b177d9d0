#include "table_view.h"

#include "table/table.h"

namespace quorvin::tool {

Table LoadTable(const std::string &path) { return Table(QuorvinCreate(path.c_str())); }

std::vector<std::pair<std::string, std::string>> Entries(const TranslationTable &table) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(static_cast<std::size_t>(table.count));
  for (std::int32_t i = 0; i < table.count; ++i) {
    const EntryPair pair = EntryAt(table, static_cast<std::size_t>(i));
    entries.emplace_back(pair.english, pair.translated);
  }
  return entries;
}

}  // namespace quorvin::tool
