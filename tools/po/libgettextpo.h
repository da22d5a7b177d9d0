// What libgettextpo reports while it reads, checks and writes PO files,
// collected for the tool to show; and the charset a PO file declares.
#pragma once

#include <gettext-po.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvin::tool {

struct PoProblems {
  std::vector<std::string> errors;  // "file:line: text", or the text alone
  std::vector<std::string> warnings;
};

// A handler whose reports go to `problems` until the next call. A fatal
// error, after which the library must not go on, prints what it collected
// and ends the program with exit status 2.
po_xerror_handler_t CollectInto(PoProblems &problems);

// Prints libgettextpo's errors as "quorvin COMMAND: error", the first
// kMaxPoErrors of them and then their count: a file that is no PO file at
// all gives one for nearly every line.
inline constexpr std::size_t kMaxPoErrors = 20;
void PrintProblems(std::string_view command, const std::vector<std::string> &errors);

// A PO header's text, edited field by field with libgettextpo's own
// functions (po_header_field, po_header_set_field).
class PoHeader {
 public:
  explicit PoHeader(std::string text) : text_(std::move(text)) {}

  // The field's value, without the spaces before it; nullopt when the
  // header has no such field.
  std::optional<std::string> Field(const char *name) const;

  // Sets the field's value where it stands, or adds the field at the end.
  void Set(const char *name, const std::string &value);

  const std::string &text() const { return text_; }

 private:
  std::string text_;
};

// The value of the field `name` of the header of the file's default
// domain, without the spaces around it; empty when there is none.
std::string HeaderField(po_file_t file, const char *name);

// The charset that the header of the file's default domain names
// ("charset=..." in Content-Type); empty when there is none.
std::string HeaderCharset(po_file_t file);

}  // namespace quorvin::tool
