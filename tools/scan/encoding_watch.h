// The bytes of a translation file against its code page. A file that names
// its code page (a :CHARSET: block, a byte order mark) or is read in one
// that --charset names has every line checked against it: invalid UTF-8, a
// byte or a pair of bytes that the code page leaves undefined, a lead byte
// of a double-byte character that no trail byte ends. A file that names
// none is most likely in CP1252 or in the code page of its language, whose
// bytes cannot be told apart; but UTF-8 sequences that make up most of its
// non-ASCII bytes show a file saved as UTF-8. And a UTF-16 file, which the
// reader cannot read at all, is told from its first bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "library/library.h"
#include "support/charset.h"
#include "support/diagnostic.h"

namespace quorvin::tool {

// Whether each character of the code page `charset` is one byte: every byte
// converts on its own (or is undefined), none begins a longer sequence;
// nullopt when iconv does not know the name.
std::optional<bool> IsSingleByteCharset(const std::string &charset);

// "UTF-16LE" or "UTF-16BE" when a file that begins with `start` is UTF-16:
// it begins with a byte order mark of UTF-16 (FF FE or FE FF), or every
// other byte of its start is NUL; nullopt otherwise.
std::optional<std::string> Utf16Form(std::string_view start);

// The one finding of a UTF-16 file, which says how to save it instead.
Diagnostic Utf16Finding(const std::string &form);

struct EncodingWatch {
  std::string charset = "CP1252";  // the code page the file is read in
  bool checked = false;            // it is the file's own or --charset's: the bytes are checked
  bool single_byte = true;         // one byte a character
  CodePage page;                   // as the library knows it
  std::shared_ptr<const CharsetConversion> to_utf8;  // null when iconv does not know `charset`

  // The line being read (the pieces of one editor line, joined).
  int line = 0;
  std::string bytes;

  // UTF-8 sequences in a single-byte file: the one being read, and what was
  // found so far.
  int expected = 0;                       // continuation bytes still to come
  unsigned char low = 0x80, high = 0xBF;  // the range of the next one
  std::uint32_t code_point = 0;
  std::string sequence;
  int sequence_line = 0;
  std::size_t sequences = 0, lines = 0;
  std::size_t high_bytes = 0, sequence_bytes = 0;  // bytes from 0x80 up, and those of the sequences
  int last_line = 0;                               // the last line counted in `lines`
  int first_line = 0;
  std::string first_bytes;
  std::uint32_t first_code_point = 0;

  Diagnostics findings;  // about the lines checked
};

// Sets the watch up for a file read in `charset`: `checked` when the file
// names it or --charset does.
void StartEncoding(EncodingWatch &watch, const std::string &charset, bool checked);

// The bytes of a piece the reader has read, on the editor's line `line`.
void OnBytes(EncodingWatch &watch, std::string_view piece, int line);

// The findings, once the file has been read. `declared`: the file names a
// code page (only a file that does not gets the UTF-8 hint).
void FinishEncoding(EncodingWatch &watch, bool declared, Diagnostics &out);

}  // namespace quorvin::tool
