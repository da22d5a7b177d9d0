#include "table_view.h"

#include <cstring>

#include "table/table.h"

namespace quorvin::tool {

// The returned Table owns the pointer and may hold null, so test it before dereferencing it for
// Entries.
Table LoadTable(const std::string &path) { return Table(QuorvinCreate(path.c_str())); }

std::vector<TableEntry> Entries(const TranslationTable &table) {
  std::vector<TableEntry> entries;
  entries.reserve(static_cast<std::size_t>(table.count));
  for (std::int32_t i = 0; i < table.count; ++i) {
    const EntryPair pair = EntryAt(table, static_cast<std::size_t>(i));
    // The form byte stands before the English text; the forms follow the
    // translation, each after the NUL of the one before (table.h).
    const auto form_byte = static_cast<unsigned char>(pair.english[-1]);
    TableEntry &entry = entries.emplace_back();
    entry.english = pair.english;
    entry.untranslated = (form_byte & kFormsUntranslated) != 0;
    entry.has_english_plural = (form_byte & kFormsHaveEnglishPlural) != 0;
    const char *form = pair.translated;
    for (unsigned k = 0; k <= (form_byte & kFormCountMask); ++k) {
      entry.forms.emplace_back(form);
      form += std::strlen(form) + 1;
    }
  }
  return entries;
}

}  // namespace quorvin::tool
