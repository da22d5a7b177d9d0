// A loaded table as the library holds it, for the tool to show and compare.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quorvin.h"

namespace quorvin::tool {

struct TableDestroyer {
  void operator()(TranslationTable *table) const { QuorvinDestroy(table); }
};
using Table = std::unique_ptr<TranslationTable, TableDestroyer>;

// QuorvinCreate, as a host calls it.
Table LoadTable(const std::string &path);

// The files in one table, each a layer over the ones before it, as
// QuorvinCreateForLanguages layers a language's files; null when one of
// them cannot be opened or memory runs short.
Table LoadLayeredTable(const std::vector<std::string> &paths);

// One entry of a table: its English text and its forms (the translation,
// then its plural forms), and how the plural functions choose among them.
struct TableEntry {
  std::string english;
  std::vector<std::string> forms;  // at least one
  bool untranslated;               // every form is a copy of an English text: chosen by n == 1
  bool has_english_plural;         // the file gives the pair an English plural
};

// The entries of the table, in its sorted order.
std::vector<TableEntry> Entries(const TranslationTable &table);

}  // namespace quorvin::tool
