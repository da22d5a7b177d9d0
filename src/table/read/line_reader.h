// Lines of a translation file, read as the text mode of the host platform's
// C library reads them, but identically on every platform: the file is opened
// in binary mode (or its bytes are in memory) and the reader itself
//   - reads CR LF as a single LF and keeps a CR that no LF follows,
//   - ends the file at the first byte 0x1A (Ctrl-Z),
//   - hands out lines in pieces of at most 255 bytes, the newline included,
//     as a read into a 256-byte line buffer would; a longer physical line
//     gives several pieces, and only the last one carries the newline;
//   - takes a read error for the end of the file: the file ends at the last
//     byte read before it, as if it had been cut there, so the line that the
//     error cuts short is the last one and no later read is tried;
//   - skips a UTF-8 byte order mark (EF BB BF) at the very start of the
//     file, so that a header on the first line starts that line.
//
// Its bytes come from an open file, through the read seam (file_read.h), or
// from memory that the caller holds; memory is copied into the block a
// block's worth at a time, as a file is read, so that both sources give the
// same pieces at the same block boundaries.
//
// Speed: the file is read in large blocks, and a piece that lies whole in
// the block is handed out where it lies. The LFs of a block are marked in a
// bitmap as it is read, so a line's end is found without a scan. The bytes
// that need care (CR, Ctrl-Z, and those the reader above treats specially:
// NUL, backslash, VT, FF) are rare, so the reader keeps, for each of them,
// where its next occurrence in the block lies, found by one memchr over the
// rest of the block; a piece before all of them needs no look at its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quorvin {

inline constexpr std::size_t kLineBufferSize = 256;            // one read: 255 bytes + NUL
inline constexpr std::size_t kMaxPiece = kLineBufferSize - 1;  // the most bytes one read takes
inline constexpr std::size_t kReadBlockSize = 64 * 1024;

// The bytes whose next occurrence the reader tracks.
enum RareByte { kRareCr, kRareCtrlZ, kRareNul, kRareBackslash, kRareVt, kRareFf, kRareKinds };

struct LineReader {
  std::FILE *file = nullptr;              // the source: an open file, or, when null,
  const unsigned char *memory = nullptr;  // the `memory_left` bytes here, not yet read
  std::size_t memory_left = 0;
  unsigned char *block = nullptr;               // kReadBlockSize bytes of the raw file
  std::size_t position = 0;                     // next unread byte of `block`
  std::size_t end = 0;                          // bytes of `block` that hold file data
  std::uint64_t block_offset = 0;               // where `block` begins in the file
  bool exhausted = false;                       // end of file, a read error, or a Ctrl-Z
  bool ctrl_z = false;                          // a Ctrl-Z ended the text
  bool byte_order_mark = false;                 // the file began with one, which was skipped
  std::size_t next[kRareKinds] = {};            // next occurrence in `block`, or `end`
  std::size_t next_rare = 0;                    // the nearest of them, when not below `position`
  std::uint64_t newlines[kReadBlockSize / 64];  // bit i % 64 of word i / 64: block[i] is LF

  // The last piece read: `length` bytes up to and including any newline, in
  // `block` or in `copy`; not NUL-terminated. `plain` when it holds no NUL,
  // backslash, CR, VT or FF, so that its only line terminator is a final LF.
  const char *piece = nullptr;
  std::size_t length = 0;
  bool plain = false;
  char copy[kLineBufferSize];  // a piece that could not be handed out in place
};

// Reads the next piece. False at the end of the file.
bool ReadLine(LineReader &reader);

// How far into the file the reader has read: the offset of its next unread
// byte (past a Ctrl-Z, the end of the last block read).
inline std::uint64_t FileOffset(const LineReader &reader) { return reader.block_offset + reader.position; }

// Reading ahead: `ahead` (its block allocated, nothing read yet) starts
// where `from` stands and reads the pieces that `from` would read next,
// from the same file or bytes in memory, without moving `from`. Once done
// with it, ResumeAfterAhead puts the file back where `from` needs it; when
// that cannot be done, `from` ends where it stands, as after a read error.
// Bytes in memory need no putting back.
void StartAhead(LineReader &ahead, const LineReader &from);
void ResumeAfterAhead(LineReader &from, const LineReader &ahead);

}  // namespace quorvin
