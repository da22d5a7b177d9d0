/*
 * Prints a command's failure on standard error and returns the exit status for it, so a caller can
 * report and return in one statement.
 */
#include "support/exit_status.h"

#include <cstdio>

namespace quorvin::tool {

int UsageError(std::string_view command, const std::string &message) {
  // A string_view need not end in a null byte, hence the explicit length.
  std::fprintf(stderr, "quorvin %.*s: %s\nTry 'quorvin %.*s --help'.\n", static_cast<int>(command.size()),
               command.data(), message.c_str(), static_cast<int>(command.size()), command.data());
  return kExitTrouble;
}

int Trouble(std::string_view command, const std::string &message) {
  std::fprintf(stderr, "quorvin %.*s: %s\n", static_cast<int>(command.size()), command.data(),
               message.c_str());
  return kExitTrouble;
}

}  // namespace quorvin::tool
