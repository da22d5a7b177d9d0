/*
 * Loads tables through the library and copies their entries into the tool's own strings, so that a
 * listing does not depend on the table's lifetime.
 */
#include "host/table_view.h"

#include "library/library.h"

namespace quorvin::tool {

Table LoadTable(const std::string &path) { return Table(QuorvinCreate(path.c_str())); }

Table LoadLayeredTable(const std::vector<std::string> &paths) {
  std::vector<TableSource> sources;
  for (const std::string &path : paths) {
    TableSource source{nullptr, nullptr, 0};
    source.file = OpenTranslationFile(path.c_str(), &source.size);
    if (!source.file) {
      // CreateTable is not reached on this path, so the files opened earlier are closed here; the
      // one that failed was never added.
      for (const TableSource &opened : sources) std::fclose(opened.file);
      return nullptr;
    }
    sources.push_back(source);
  }
  return Table(CreateTable(sources.data(), sources.size(), nullptr));
}

std::vector<TableEntry> Entries(const TranslationTable &table) {
  std::vector<TableEntry> entries;
  entries.reserve(static_cast<std::size_t>(table.count));
  for (std::int32_t i = 0; i < table.count; ++i) {
    const EntryPair pair = EntryAt(table, static_cast<std::size_t>(i));
    TableEntry &entry = entries.emplace_back();
    entry.english = pair.english;
    // The form byte holds independent flags, so each is masked out by itself.
    entry.untranslated = (pair.form_byte & kFormsUntranslated) != 0;
    entry.has_english_plural = (pair.form_byte & kFormsHaveEnglishPlural) != 0;
    for (std::uint32_t k = 0; k < pair.forms; ++k) entry.forms.emplace_back(FormAt(pair, k));
  }
  return entries;
}

}  // namespace quorvin::tool
