#include "po/export_header.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>
#include <tuple>

#include "po/libgettextpo.h"
#include "support/diagnostic.h"

namespace quorvin::tool {
namespace {

// Now, as a PO header gives its dates.
std::string RevisionDate() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
  return text;
}

}  // namespace

void SetHeader(po_message_t header, const FileComments &kept, const HeaderValues &values,
               const std::string &rule, const std::string &file_rule) {
  std::string kept_fields;
  for (const std::string &line : kept.header_fields) kept_fields += line + "\n";
  PoHeader text(kept_fields);
  // The fields that a new PO file needs, and their values. A POT file's
  // placeholders are no values: they are given as for a new file too.
  const std::string language = values.language.empty() ? "und" : values.language;  // undetermined
  const std::tuple<const char *, const char *, std::string> kFresh[] = {
      {"Project-Id-Version", "PACKAGE VERSION", values.project},
      {"PO-Revision-Date", "YEAR-MO-DA HO:MI+ZONE", RevisionDate()},
      {"Last-Translator", "FULL NAME <EMAIL@ADDRESS>", ""},
      {"Language-Team", "LANGUAGE <LL@li.org>", ""},
      {"Language", "", language}};
  for (const auto &[name, placeholder, value] : kFresh) {
    const std::optional<std::string> found = text.Field(name);
    const bool language_given = std::string_view(name) == "Language" && !values.language.empty();
    if (found && *found != placeholder && !language_given) continue;
    if (found && std::string_view(name) == "Language" && !language_given && !Quiet()) {
      std::fprintf(stderr,
                   "quorvin export-po: warning: the header's Language is empty: written \"und\" "
                   "(undetermined); give --language\n");
    }
    text.Set(name, value);
  }
  if (!text.Field("MIME-Version")) text.Set("MIME-Version", "1.0");
  const std::optional<std::string> type = text.Field("Content-Type");
  if (!type || type->find("charset=" + values.charset) == std::string::npos) {
    text.Set("Content-Type", "text/plain; charset=" + values.charset);
  }
  if (!text.Field("Content-Transfer-Encoding")) text.Set("Content-Transfer-Encoding", "8bit");
  // The kept value when it is the table's rule block, as it was written.
  if (text.Field("Plural-Forms") != file_rule) text.Set("Plural-Forms", rule);
  if (kept.header_fields.empty()) text.Set("X-Generator", std::string("quorvin ") + QUORVIN_VERSION);
  std::string comments;
  for (const std::string &c : kept.header_comments) comments += c + "\n";
  po_message_set_msgstr(header, text.text().c_str());
  po_message_set_comments(header, comments.c_str());
}

}  // namespace quorvin::tool
