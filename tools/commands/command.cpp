/*
 * Turns a command's row and the words after its name into an exit status: requests that the
 * options alone can answer return early, and the row's own `run` sees only a command line that
 * parsed and has an accepted number of operands.
 */
#include "commands/command.h"

#include <cstdio>
#include <string>

#include "manual/help.h"
#include "support/diagnostic.h"
#include "support/exit_status.h"

namespace quorvin::tool {

int RunCommand(const Command &command, std::span<char *const> args) {
  const auto line = ParseCommandLine(command.name, args, command.options);
  if (!line) return kExitTrouble;
  // Tested before the operands are counted, so that `--help` with no FILE prints the help instead
  // of a usage error.
  if (line->Has("help")) return PrintHelp(CommandHelp(command));
  if (line->Has("version")) return PrintVersion();
  SetQuiet(line->Has("quiet"));
  const std::size_t count = line->operands.size();
  if (count < command.min_operands || count > command.max_operands) {
    return UsageError(command.name, std::string(command.count_error));
  }
  return command.run(*line);
}

int PrintVersion() {
  std::printf(
      "quorvin (quorvin) %s\n"
      "Copyright (c) 2026 The quorvin developers\n"
      "License MIT: <https://opensource.org/licenses/MIT>.\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n",
      QUORVIN_VERSION);
  return kExitOk;
}

int PrintHelp(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return kExitOk;
}

}  // namespace quorvin::tool
