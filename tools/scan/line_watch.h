// Lines as the reader reads them and as an editor counts them. The reader
// takes at most 255 bytes at a time, so a physical line longer than 254
// bytes reaches it as several lines; a NUL byte ends a line for it, and a
// Ctrl-Z ends the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/diagnostic.h"

namespace quorvin::tool {

struct LineWatch {
  int next_line = 1;       // the editor's line of the next piece
  int line = 0;            // the editor's line of the last piece read
  bool continues = false;  // the last piece was cut off its line; the next one continues it
  // The physical line being read, when it has been cut.
  int pieces = 0;
  std::size_t bytes = 0;
  bool in_text = false;        // its first piece is text of a block
  bool joined = false;         // of a block that joins its lines with nothing between them
  bool ends_in_blank = false;  // its last piece holds only the newline
  int nul_line = 0;            // the last line reported for a NUL byte
  int ctrl_z_line = 0;         // where a Ctrl-Z ended the file, or 0
};

// A piece that the reader has read: all its bytes, NULs included.
// `in_block`: it was read as a line of a block, not by the header scan;
// `joined`: of a block whose lines are joined with nothing between them.
void OnPiece(LineWatch &watch, std::string_view piece, bool in_block, bool joined, bool ctrl_z,
             Diagnostics &out);

// The reader found no further line.
void OnEnd(LineWatch &watch, bool ctrl_z, Diagnostics &out);

// Reports a Ctrl-Z that ended the file before bytes other than whitespace;
// `file` holds all the bytes of the file.
void CheckCtrlZ(const LineWatch &watch, std::string_view file, Diagnostics &out);

}  // namespace quorvin::tool
