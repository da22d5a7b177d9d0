// What the manual and the main help say of the program as a whole: what it
// is, what every command shares, and its exit statuses. The commands' own
// rows are in commands/commands.h; the texts are in the manual's markup
// (manual/text.h).
#pragma once

#include <span>
#include <string_view>

namespace quorvin::tool {

// A section of the manual of its own, after the common options.
struct ManualSection {
  std::string_view title;
  std::string_view text;
};

struct Program {
  std::string_view summary;                 // what it does, in a line: the man page's NAME
  std::string_view description;             // what it is: the main help and the manual
  std::string_view notes;                   // after the common options: the main help and the manual
  std::string_view exit_status;             // the statuses every command shares
  std::span<const ManualSection> sections;  // the manual's only: what commands share, in full
  std::string_view see_also;                // the manual's only
};

extern const Program kProgram;

}  // namespace quorvin::tool
