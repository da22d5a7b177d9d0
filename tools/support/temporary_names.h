// The names of the tool's temporary files, so that a run of the tool can
// tell those that a tool ended by SIGKILL (or a crash of the machine) left
// behind, and remove them:
//
//   DIR/.NAME.quorvin-XXXXXX   a file being written before it replaces DIR/NAME
//   TMPDIR/quorvin-input-XXXXXX   standard input, kept for the library's reader
//   TMPDIR/quorvin-update-XXXXXX  the work directory of `update`
//
// While the tool that made one runs, it holds a lock on it (flock, which
// the system releases however the process ends). One is stale when no
// process holds its lock, it is the user's own, and it has not changed for
// kStaleAfterSeconds (which covers the moment between making a file and
// locking it): then the next run that makes a temporary in that directory
// removes it.
//
// Where the file system allows it, the tool writes without any name at all
// until the file is complete (O_TMPFILE), so that SIGKILL leaves nothing.
#pragma once

#include <string>

namespace quorvin::tool {

inline constexpr long kStaleAfterSeconds = 60;

// Whether `name` (a directory entry) has the form of one of the tool's
// temporaries.
bool IsTemporaryName(const std::string &name);

// Makes DIRECTORY/PREFIX followed by six random characters: a new file,
// open for writing (its descriptor returned), or with `directory` true a
// new directory (a descriptor of it returned); locked, and recorded for
// removal at the end (temporary_files.h). -1, with errno set, when it cannot
// be made.
int MakeTemporary(const std::string &directory, const std::string &prefix, bool directory_kind,
                  std::string &path);

// An unnamed file in `directory` (O_TMPFILE), open for writing and locked,
// that nothing sees until LinkTemporary gives it a name; -1, with errno
// set, where the file system or the system does not allow one (or cannot
// name it later), and the caller then makes a named one.
int MakeUnnamedTemporary(const std::string &directory);

// Gives the unnamed file `fd` a name of the form DIRECTORY/PREFIX and six
// random characters, recorded for removal; false with errno set.
bool LinkTemporary(int fd, const std::string &directory, const std::string &prefix, std::string &path);

// Removes the stale temporaries in `directory` (above); any that cannot be
// removed stay, without a word.
void RemoveStaleTemporaries(const std::string &directory);

}  // namespace quorvin::tool
