// The command line of a subcommand: its options and operands, the exit
// statuses that every subcommand shares, and its error messages.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvin::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFindings = 1;  // errors in a file, a text not translated, ...
inline constexpr int kExitTrouble = 2;   // a usage error, a file that cannot be read or written

struct OptionSpec {
  std::string_view name;  // the long name, without "--"
  char letter;            // a one-letter alias, or 0
  bool takes_value;
};

struct CommandLine {
  std::map<std::string, std::string, std::less<>> options;
  std::vector<std::string> operands;

  bool Has(std::string_view name) const { return options.find(name) != options.end(); }
  std::string Value(std::string_view name, std::string fallback) const;
};

// Reads `args` (the words after the subcommand): --name, --name=value,
// --name value, -x, -x value; "--" ends the options. Every subcommand also
// takes --help (-h). On an error, prints it and returns nullopt.
std::optional<CommandLine> ParseCommandLine(std::string_view command,
                                            std::span<char *const> args,
                                            std::span<const OptionSpec> specs);

// "quorvin COMMAND: message" and a pointer to --help on standard error;
// returns kExitTrouble.
int UsageError(std::string_view command, const std::string &message);

// "quorvin COMMAND: message" on standard error; returns kExitTrouble.
int Trouble(std::string_view command, const std::string &message);

// Prints a subcommand's help on standard output; returns kExitOk.
int PrintHelp(std::string_view text);

}  // namespace quorvin::tool
