// quorvin: the command-line tool for the people who write translation files.
#include <cstdio>
#include <span>
#include <string_view>

#include "cli.h"
#include "commands.h"

namespace {

using namespace quorvin::tool;

constexpr const char *kHelp = R"(Usage: quorvin COMMAND [OPTION...] [ARG...]

Checks, shows and converts translation files with the library's own reader
and formatter, so that it sees exactly what a host sees.

Commands:
  check FILE...                 report what the library passes over in silence
  dump FILE                     the table as the library loads it
  find FILE TEXT                look one text up
  format FILE ENGLISH [ARG...]  format one whole message
  export-po FILE                write the file's pairs as a PO file
  import-po FILE.po             write a translation file from a PO or POT file

Options:
  -h, --help     show this help; "quorvin COMMAND --help" shows a command's
  --version      show the version

Exit status: 0 on success, 1 for findings (errors in a file, a text not
translated, ...), 2 for usage errors and files that cannot be read or written.
)";

struct Command {
  std::string_view name;
  int (*run)(std::span<char *const>);
};

constexpr Command kCommands[] = {
    {"check", RunCheck},          {"dump", RunDump},
    {"find", RunFind},            {"format", RunFormat},
    {"export-po", RunExportPo},   {"import-po", RunImportPo},
};

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fputs("quorvin: no command given\nTry 'quorvin --help'.\n", stderr);
    return kExitTrouble;
  }
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") return PrintHelp(kHelp);
  if (name == "--version") {
    std::printf("quorvin %s\n", QUORVIN_VERSION);
    return kExitOk;
  }
  const std::span<char *const> args(argv + 2, static_cast<std::size_t>(argc - 2));
  for (const Command &command : kCommands) {
    if (command.name == name) return command.run(args);
  }
  std::fprintf(stderr, "quorvin: unknown command '%s'\nTry 'quorvin --help'.\n", argv[1]);
  return kExitTrouble;
}
