// The temporary files that the tool makes for itself (standard input kept
// for the library's reader, a file being written before it replaces its
// target): removed when the program exits, or when it is ended by SIGINT,
// SIGTERM, SIGHUP or SIGPIPE, unless they were renamed or removed first.
#pragma once

#include <string>

namespace quorvin::tool {

void RemoveAtExit(const std::string &path);

// The file is no longer the tool's to remove (renamed, or removed already).
void ForgetAtExit(const std::string &path);

}  // namespace quorvin::tool
