// The table of quorvin's commands. Each row (commands/command.h) is defined
// in its command's own file, beside the texts of its help and manual and
// the options it names.
#pragma once

#include <span>
#include <string_view>

#include "commands/command.h"

namespace quorvin::tool {

extern const Command kCheckCommand;     // check.cpp
extern const Command kDumpCommand;      // dump.cpp
extern const Command kFindCommand;      // find.cpp
extern const Command kFormatCommand;    // format.cpp
extern const Command kExportPoCommand;  // export_po.cpp
extern const Command kImportPoCommand;  // import_po.cpp
extern const Command kUpdateCommand;    // update.cpp

// The table, in the order that the main help lists it.
std::span<const Command *const> Commands();

// The row named `name`, or nullptr.
const Command *FindCommand(std::string_view name);

}  // namespace quorvin::tool
