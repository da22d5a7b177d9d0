// What libgettextpo reports while it reads, checks and writes PO files,
// collected for the tool to show; and the charset a PO file declares.
#pragma once

#include <gettext-po.h>

#include <cstddef>
#include <string>
#include <string_view>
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

// The value of the field `name` of the header of the file's default
// domain, without the spaces around it; empty when there is none.
std::string HeaderField(po_file_t file, const char *name);

// The charset that the header of the file's default domain names
// ("charset=..." in Content-Type); empty when there is none.
std::string HeaderCharset(po_file_t file);

}  // namespace quorvin::tool
