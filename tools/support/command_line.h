// The command line of a command: its options and operands, read by
// getopt_long as GNU tools read theirs.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvin::tool {

// One option of a command, as its table and its help give it.
struct OptionSpec {
  std::string_view name;   // the long name, without "--"
  char letter;             // a one-letter alias, or 0
  std::string_view value;  // what the value is called in the help ("NAME"); empty: it takes none
  std::string_view help;   // what it does, in the manual's markup (manual/text.h)

  bool takes_value() const { return !value.empty(); }
};

// The options that every command takes besides its own: --help (-h),
// --quiet (-q) and --version (-V).
std::span<const OptionSpec> CommonOptions();

struct CommandLine {
  std::map<std::string, std::string, std::less<>> options;  // by long name; the last one given wins
  std::vector<std::string> operands;                        // in their order

  bool Has(std::string_view name) const { return options.find(name) != options.end(); }
  std::string Value(std::string_view name, std::string fallback) const;
};

// Reads `args` (the words after the command's name) against `specs` and
// the common options: --name, --name=value, --name value, a long name cut
// to any prefix that names one option only (--output for --output-file),
// -x, -x value, -xvalue, and letters bundled (-qh, -qo FILE); options and
// operands in any order, "--" ending the options. A word that starts
// with '-' and a digit or a dot (-5, -.5) is an operand: a negative
// number, as format takes them. On an error, prints it as a usage error
// of `command` and returns nullopt.
std::optional<CommandLine> ParseCommandLine(std::string_view command, std::span<char *const> args,
                                            std::span<const OptionSpec> specs);

// The count of --plural N: a decimal number from 0 to ULONG_MAX, as the
// plural functions take it; nullopt for anything else.
std::optional<unsigned long> ParseCount(std::string_view word);

}  // namespace quorvin::tool
