// quorvin: the command-line tool for the people who write translation files.
#include <csignal>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "commands/commands.h"
#include "manual/help.h"
#include "support/exit_status.h"
#include "support/output_file.h"

namespace {

using namespace quorvin::tool;

int NoSuchCommand(std::string_view name) {
  // A string_view need not end in a NUL, so its length is passed as the precision, which printf
  // takes as an int.
  std::fprintf(stderr, "quorvin: unknown command '%.*s'\nTry 'quorvin --help'.\n",
               static_cast<int>(name.size()), name.data());
  return kExitTrouble;
}

// "quorvin help [COMMAND]".
int Help(std::span<char *const> args) {
  if (args.empty()) return PrintHelp(MainHelp());
  if (args.size() > 1) {
    std::fputs("quorvin help: give one command\nTry 'quorvin --help'.\n", stderr);
    return kExitTrouble;
  }
  const Command *command = FindCommand(args[0]);
  return command ? PrintHelp(CommandHelp(*command)) : NoSuchCommand(args[0]);
}

int Run(std::string_view name, std::span<char *const> args) {
  if (name == "--help" || name == "-h") return PrintHelp(MainHelp());
  if (name == "help") return Help(args);
  if (name == "--version" || name == "-V") return PrintVersion();
  const Command *command = FindCommand(name);
  return command ? RunCommand(*command, args) : NoSuchCommand(name);
}

}  // namespace

int main(int argc, char **argv) {
  // Under a file size limit (ulimit -f), a write past it fails with EFBIG
  // ("File too large"), which the tool reports and recovers from, rather
  // than ending the tool with SIGXFSZ half way through a file. The programs
  // that the tool runs get the signal's default back.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) {
    std::fputs("quorvin: no command given\nTry 'quorvin --help'.\n", stderr);
    return kExitTrouble;
  }
  const std::string_view name = argv[1];
  const int status = Run(name, std::span<char *const>(argv + 2, static_cast<std::size_t>(argc - 2)));
  const bool command = FindCommand(name) != nullptr;
  return FinishStandardOutput(command ? name : "", true) ? status : kExitTrouble;
}
