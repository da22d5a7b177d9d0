// The code pages the library knows by name, and the little it needs to know
// of each to rewrite texts without breaking a character: whether every
// character is one byte, a UTF-8 sequence, or one or two bytes by the lead
// and trail bytes of a Windows double-byte code page. Names are matched as
// iconv and the Content-Type of PO files spell them, letters in any case:
//
//   UTF-8       UTF-8, UTF8, CP65001
//   double-byte CP932 (SHIFT_JIS, ...), CP936 (GBK, GB2312, ...), GB18030,
//               CP949 (UHC, EUC-KR, ...), CP950 (BIG5, BIG5-HKSCS, ...)
//
// Every other name, and a file that declares none, is a single-byte code
// page: its bytes are characters one by one, as they always were.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvin {

enum class CodePageKind : std::uint8_t { kSingleByte, kUtf8, kDoubleByte };

// A closed range of byte values.
struct ByteRange {
  unsigned char first, last;
};

// The bytes that begin a double-byte character, and those that may end one.
struct DoubleByteBytes {
  ByteRange lead[2];
  ByteRange trail[3];  // unused ranges are {0xFF, 0x00}: empty
};

struct CodePage {
  CodePageKind kind = CodePageKind::kSingleByte;
  const DoubleByteBytes *bytes = nullptr;  // for kDoubleByte
};

// The code page named `name[0, length)`; single-byte for a name it does
// not know.
CodePage CodePageNamed(const char *name, std::size_t length);

// The length of the valid UTF-8 sequence that starts text[0, n): 1 to 4, no
// overlong form, no surrogate, nothing above U+10FFFF; 0 when the bytes
// begin none.
std::size_t Utf8SequenceLength(const unsigned char *text, std::size_t n);

bool IsLeadByte(const DoubleByteBytes &bytes, unsigned char c);
bool IsTrailByte(const DoubleByteBytes &bytes, unsigned char c);

// The bytes of the character that begins text[0, n) (n > 0) in `page`: a
// valid UTF-8 sequence, or a lead byte with its trail byte, is one
// character; any other byte is a character of its own.
std::size_t CharacterLength(const CodePage &page, const unsigned char *text, std::size_t n);

}  // namespace quorvin
