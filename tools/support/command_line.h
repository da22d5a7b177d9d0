// The command line of a subcommand: its options and operands, the record
// that describes a subcommand, the exit statuses that every subcommand
// shares, and its error messages.
#pragma once

#include <cstddef>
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
// --name value, -x, -x value, and a long name cut to any prefix that names
// one option only (--output for --output-file); "--" ends the options.
// Every subcommand also takes --help (-h), --quiet (-q) and --version (-V).
// On an error, prints it and returns nullopt.
std::optional<CommandLine> ParseCommandLine(std::string_view command, std::span<char *const> args,
                                            std::span<const OptionSpec> specs);

inline constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

// One subcommand: a row of the command table (commands/commands.h). Its --help,
// its line in the main help, and the checks made before `run` all come
// from here.
struct Command {
  std::string_view name;
  std::string_view operands;  // as the main help shows them: "FILE ENGLISH [ARG...]"
  std::string_view summary;   // its line in the main help
  std::string_view help;      // what --help and "quorvin help NAME" print
  std::span<const OptionSpec> options;
  std::size_t min_operands, max_operands;  // max kAnyCount for no limit
  std::string_view count_error;            // the usage error for another number of operands
  int (*run)(const CommandLine &line);
};

// Runs `command` on `args` (the words after its name): reads the options,
// answers --help and --version, sets --quiet (support/diagnostic.h), checks the
// number of operands, then calls its `run`.
// Usage errors are printed and give kExitTrouble.
int RunCommand(const Command &command, std::span<char *const> args);

// "quorvin COMMAND: message" and a pointer to --help on standard error;
// returns kExitTrouble.
int UsageError(std::string_view command, const std::string &message);

// "quorvin COMMAND: message" on standard error; returns kExitTrouble.
int Trouble(std::string_view command, const std::string &message);

// The count of --plural N: a decimal number from 0 to ULONG_MAX, as the
// plural functions take it; nullopt for anything else.
std::optional<unsigned long> ParseCount(std::string_view word);

// "quorvin (quorvin) VERSION" and the licence, as GNU tools print them;
// returns kExitOk.
int PrintVersion();

// Prints a subcommand's help on standard output; returns kExitOk.
int PrintHelp(std::string_view text);

}  // namespace quorvin::tool
