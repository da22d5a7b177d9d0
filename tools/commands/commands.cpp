/*
 * Keeps the command rows in one array of pointers, so that the listing and the exact,
 * case-sensitive search by name share one set and order.
 */
#include "commands/commands.h"

namespace quorvin::tool {
namespace {

constexpr const Command *kCommands[] = {
    &kCheckCommand,    &kDumpCommand,     &kFindCommand,   &kFormatCommand,
    &kExportPoCommand, &kImportPoCommand, &kUpdateCommand,
};

}  // namespace

std::span<const Command *const> Commands() { return kCommands; }

const Command *FindCommand(std::string_view name) {
  for (const Command *command : kCommands) {
    if (command->name == name) return command;
  }
  return nullptr;
}

}  // namespace quorvin::tool
