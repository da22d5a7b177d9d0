// The help that the tool prints on a terminal, from the command table:
// "quorvin --help" (the program and its commands, a line each) and
// "quorvin COMMAND --help" or "quorvin help COMMAND" (one command).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "commands/command.h"

namespace quorvin::tool {

// The longest line the help prints.
inline constexpr std::size_t kHelpWidth = 79;

std::string MainHelp();
std::string CommandHelp(const Command &command);

// A text of the manual's markup as a terminal shows it: paragraphs
// wrapped to kHelpWidth, examples as they are, lists and tables indented,
// literals without their backticks.
std::string ForTerminal(std::string_view text);

}  // namespace quorvin::tool
