// How a command ends: the exit statuses that every command shares, and the
// lines that tell a usage error or a failure on standard error.
#pragma once

#include <string>
#include <string_view>

namespace quorvin::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFindings = 1;  // errors in a file, a text not translated, ...
inline constexpr int kExitTrouble = 2;   // a usage error, a file that cannot be read or written

// "quorvin COMMAND: message" and a pointer to --help on standard error;
// returns kExitTrouble.
int UsageError(std::string_view command, const std::string &message);

// "quorvin COMMAND: message" on standard error; returns kExitTrouble.
int Trouble(std::string_view command, const std::string &message);

}  // namespace quorvin::tool
