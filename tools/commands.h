// The subcommands of quorvin: each takes the words after its name and
// returns the exit status (cli.h).
#pragma once

#include <span>

namespace quorvin::tool {

int RunCheck(std::span<char *const> args);
int RunDump(std::span<char *const> args);
int RunFind(std::span<char *const> args);
int RunFormat(std::span<char *const> args);
int RunExportPo(std::span<char *const> args);
int RunImportPo(std::span<char *const> args);

}  // namespace quorvin::tool
