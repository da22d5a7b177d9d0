// The code page that a command reads a translation file in: the one that
// --charset names, else the file's own (its :CHARSET: block, or UTF-8 after
// a byte order mark, as QuorvinCharset gives it), else CP1252, which files
// that name none were written in before files could name one.
#pragma once

#include <string>

#include "quorvin.h"
#include "support/command_line.h"

namespace quorvin::tool {

struct FileCodePage {
  std::string name;
  bool declared = false;  // the file names a code page
  bool given = false;     // --charset named it
};

FileCodePage CodePageOf(const CommandLine &line, const TranslationTable &table);

}  // namespace quorvin::tool
