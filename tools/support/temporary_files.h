// The temporary files and directories that the tool makes for itself
// (standard input kept for the library's reader, a file being written
// before it replaces its target, the work directory of `update`), and the
// programs that it runs: when the program exits, or when a signal ends it,
// the programs are ended and waited for, then the files are removed and
// then the directories, unless the tool let them go first.
//
// Every signal whose default is to end the program is caught, but those
// that the tool was started with ignored, which stay ignored. The handler
// only signals and waits for the program that runs, removes the recorded
// paths and ends the tool as the signal would have (a fault is handed back
// to the handler that was there before, such as a sanitizer's). SIGKILL
// cannot be caught: what it leaves is what temporary_names.h is for.
#pragma once

#include <sys/types.h>

#include <string>

namespace quorvin::tool {

// A file to remove at the end.
void RemoveAtExit(const std::string &path);
// A directory to remove at the end, once its recorded files are gone; it
// must then be empty.
void RemoveDirectoryAtExit(const std::string &path);

// The file or directory is no longer the tool's to remove (renamed, or
// removed already).
void ForgetAtExit(const std::string &path);

// A program that the tool runs, until it has been waited for (0: none): a
// signal that ends the tool sends it the same signal and waits for it, so
// that it cannot write into a directory that is then removed.
void EndWithTheTool(pid_t child);

}  // namespace quorvin::tool
