// Lines of a translation file, read as the text mode of the host platform's
// C library reads them, but identically on every platform: the file is opened
// in binary mode and the reader itself
//   - reads CR LF as a single LF and keeps a CR that no LF follows,
//   - ends the file at the first byte 0x1A (Ctrl-Z),
//   - hands out lines in pieces of at most 255 bytes, the newline included,
//     as a read into a 256-byte line buffer would; a longer physical line
//     gives several pieces, and only the last one carries the newline.
// The file is read in large blocks and lines are found with memchr.
#pragma once

#include <cstddef>
#include <cstdio>

namespace quorvin {

inline constexpr std::size_t kLineBufferSize = 256;  // one read: 255 bytes + NUL
inline constexpr std::size_t kReadBlockSize = 64 * 1024;

struct LineReader {
  std::FILE *file = nullptr;
  unsigned char *block = nullptr;  // kReadBlockSize bytes of the raw file
  std::size_t position = 0;        // next unread byte of `block`
  std::size_t end = 0;             // bytes of `block` that hold file data
  bool exhausted = false;          // end of file, a read error, or a Ctrl-Z
  bool ctrl_z = false;             // a Ctrl-Z ended the text
  char piece[kLineBufferSize];     // the last line read, NUL-terminated
  std::size_t length = 0;          // its bytes, up to and including any newline
};

// Reads the next piece into reader.piece. False at the end of the file.
bool ReadLine(LineReader &reader);

}  // namespace quorvin
