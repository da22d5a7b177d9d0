// The files that commands read, named as the user names them: a path, or
// "-" for standard input. Every command checks its inputs here first, so
// that a missing file, a directory or an unreadable file is reported alike
// by all of them: "quorvin COMMAND: cannot read NAME: reason".
//
// The library loads regular files only, so standard input, and a FIFO
// named as a file (a shell's process substitution), are read whole into a
// temporary regular file: one without a name, where the file system allows
// it, else one removed at exit (temporary_names.h). Devices are refused, as
// the library refuses them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvin::tool {

enum class StandardInput {
  kSpooled,  // "-" is read into a temporary file, which `path` names
  kByName,   // "-" is left to the reader, which takes "-" itself
};

struct InputFile {
  std::string name;  // as findings name it: the operand, or "<stdin>" for "-"
  std::string path;  // the file to open
};

// The operand ready for reading; nullopt after printing why it cannot be read.
std::optional<InputFile> OpenInput(std::string_view command, const std::string &operand,
                                   StandardInput how = StandardInput::kSpooled);

// "quorvin COMMAND: cannot read NAME: reason" on standard error, with "-"
// named "standard input"; returns kExitTrouble.
int CannotRead(std::string_view command, const std::string &operand, const std::string &reason);

}  // namespace quorvin::tool
