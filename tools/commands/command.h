// One command of the tool: a row of the command table (commands/commands.h),
// defined in the command's own file. Its line in the main help, its --help,
// its section of the manual (the man page and docs/tool.md) and the checks
// made before `run` all come from here; the texts are in the manual's
// markup (manual/text.h).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "support/command_line.h"

namespace quorvin::tool {

inline constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

struct Command {
  std::string_view name;
  std::string_view operands;                // as the main help lists them: "FILE ENGLISH [ARG...]"
  std::string_view summary;                 // its line in the main help
  std::span<const std::string_view> usage;  // its synopsis lines, each after "quorvin NAME "
  std::string_view description;             // what it does and what it prints
  std::span<const OptionSpec> options;      // its own, besides the common ones (CommonOptions())
  std::string_view notes;                   // what the help says after the options, or empty
  std::string_view exit_status;             // "0 when ..., 1 when ..., 2 when ..."
  std::string_view details;                 // what only the manual says: the finer points, examples
  std::size_t min_operands, max_operands;   // max kAnyCount for no limit
  std::string_view count_error;             // the usage error for another number of operands
  int (*run)(const CommandLine &line);
};

// Runs `command` on `args` (the words after its name): reads the options,
// answers --help and --version, sets --quiet (support/diagnostic.h), checks
// the number of operands, then calls its `run`. Usage errors are printed
// and give kExitTrouble.
int RunCommand(const Command &command, std::span<char *const> args);

// "quorvin (quorvin) VERSION" and the licence, as GNU tools print them;
// returns kExitOk.
int PrintVersion();

// Prints a help text on standard output; returns kExitOk.
int PrintHelp(std::string_view text);

}  // namespace quorvin::tool
