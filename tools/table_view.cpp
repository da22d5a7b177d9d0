#include "table_view.h"

#include <cstring>

#include "table/table.h"

namespace quorvin::tool {

Table LoadTable(const std::string &path) { return Table(QuorvinCreate(path.c_str())); }

std::vector<std::pair<std::string, std::string>> Entries(const TranslationTable &table) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(static_cast<std::size_t>(table.count));
  for (std::int32_t i = 0; i < table.count; ++i) {
    const char *english = table.texts + table.entries[i].english;
    const std::size_t length = std::strlen(english);
    entries.emplace_back(std::string(english, length), std::string(english + length + 1));
  }
  return entries;
}

}  // namespace quorvin::tool
