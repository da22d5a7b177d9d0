// Bytes that show a file saved in another encoding than the one it is read
// in: a UTF-8 byte order mark at its start, which hides a header on the
// first line from the reader, and UTF-8 sequences in a file whose code page
// has one byte a character (CP1252, CP1251, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/diagnostic.h"

namespace quorvin::tool {

// Whether each character of the code page `charset` is one byte: every byte
// converts on its own (or is undefined), none begins a longer sequence;
// nullopt when iconv does not know the name.
std::optional<bool> IsSingleByteCharset(const std::string &charset);

struct EncodingWatch {
  std::string charset = "CP1252";
  bool single_byte = true;  // the file is read as `charset`, one byte a character

  bool started = false;            // a piece has been read
  bool byte_order_mark = false;    // the file starts with EF BB BF
  std::string_view hidden_header;  // the header right after it on line 1, which the reader does not see
  int skipped_line = 0;            // the translated block skipped because the header hidden is :ENGLISH:

  // UTF-8 sequences: the one being read, and what was found so far.
  int expected = 0;                       // continuation bytes still to come
  unsigned char low = 0x80, high = 0xBF;  // the range of the next one
  std::uint32_t code_point = 0;
  std::string bytes;
  int sequence_line = 0;
  std::size_t sequences = 0, lines = 0;
  int last_line = 0;  // the last line counted in `lines`
  int first_line = 0;
  std::string first_bytes;
  std::uint32_t first_code_point = 0;
};

// The bytes of a piece the reader has read, on the editor's line `line`.
void OnBytes(EncodingWatch &watch, std::string_view piece, int line);

// Whether the byte order mark hides :ENGLISH:, so that the first translated
// block, which has no English block before it, is its pair's.
bool HidesEnglish(const EncodingWatch &watch);

// The findings, once the file has been read.
void FinishEncoding(const EncodingWatch &watch, Diagnostics &out);

}  // namespace quorvin::tool
