// quorvin: the command-line tool for the people who write translation files.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "commands/commands.h"
#include "support/exit_status.h"
#include "support/output_file.h"

namespace {

using namespace quorvin::tool;

constexpr const char *kIntroduction = R"(Usage: quorvin COMMAND [OPTION...] [ARG...]

Checks, shows and converts translation files with the library's own reader
and formatter, so that it sees exactly what a host sees.

Commands:
)";

constexpr const char *kClosing = R"(
Options:
  -h, --help     show this help
  -V, --version  show the version and the licence

Every command also takes -q (--quiet), which leaves warnings out (errors are
still shown). "-" names standard input as a file operand and standard
output as the file of -o (--output-file). A file that -o names is replaced
only once it is written whole.

"quorvin help COMMAND" and "quorvin COMMAND --help" show a command's help.

Exit status: 0 on success, 1 for findings (errors in a file, a text not
translated, ...), 2 for usage errors and files that cannot be read or written.
)";

constexpr std::size_t kSummaryColumn = 32;

// The main help: one line for each row of the command table.
int PrintMainHelp() {
  std::string help = kIntroduction;
  for (const Command *command : Commands()) {
    std::string line = "  " + std::string(command->name) + " " + std::string(command->operands);
    line += line.size() + 2 <= kSummaryColumn ? std::string(kSummaryColumn - line.size(), ' ')
                                              : "\n" + std::string(kSummaryColumn, ' ');
    help += line + std::string(command->summary) + "\n";
  }
  return PrintHelp(help + kClosing);
}

int NoSuchCommand(std::string_view name) {
  std::fprintf(stderr, "quorvin: unknown command '%.*s'\nTry 'quorvin --help'.\n",
               static_cast<int>(name.size()), name.data());
  return kExitTrouble;
}

// "quorvin help [COMMAND]".
int Help(std::span<char *const> args) {
  if (args.empty()) return PrintMainHelp();
  if (args.size() > 1) {
    std::fputs("quorvin help: give one command\nTry 'quorvin --help'.\n", stderr);
    return kExitTrouble;
  }
  const Command *command = FindCommand(args[0]);
  return command ? PrintHelp(command->help) : NoSuchCommand(args[0]);
}

int Run(std::string_view name, std::span<char *const> args) {
  if (name == "--help" || name == "-h") return PrintMainHelp();
  if (name == "help") return Help(args);
  if (name == "--version" || name == "-V") return PrintVersion();
  const Command *command = FindCommand(name);
  return command ? RunCommand(*command, args) : NoSuchCommand(name);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fputs("quorvin: no command given\nTry 'quorvin --help'.\n", stderr);
    return kExitTrouble;
  }
  const std::string_view name = argv[1];
  const int status = Run(name, std::span<char *const>(argv + 2, static_cast<std::size_t>(argc - 2)));
  const bool command = FindCommand(name) != nullptr;
  return FinishStandardOutput(command ? name : "", true) ? status : kExitTrouble;
}
