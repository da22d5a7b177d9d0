/*
 * Turns a code page name into a rule for stepping through text one character at a time.
 * CodePageNamed looks the name up in a constant table and returns a kind, plus a pointer to lead
 * and trail byte ranges for double-byte pages. CharacterLength then picks the test by that kind:
 * UTF-8 validation, a lead and trail pair check, or one byte. The range tables are static
 * constants, so a CodePage can be copied freely and owns nothing.
 */
#include "table/read/code_page.h"

#include "table/read/byte_classes.h"

namespace quorvin {
namespace {

// The first bound is above the last, so no byte passes both comparisons in InRanges and the
// fixed-size arrays need no separate count.
constexpr ByteRange kNone = {0xFF, 0x00};

// The lead and trail bytes of the double-byte code pages, as Windows reads
// them (GetCPInfo's lead-byte ranges; the trail bytes of each page's table).
constexpr DoubleByteBytes kCp932 = {{{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}, kNone}};
// Trail ranges reach into ASCII: 0x5C, the backslash, lies in 0x40 to 0x7E, so a byte-wise search
// could mistake half a character for an escape.
constexpr DoubleByteBytes kCp936 = {{{0x81, 0xFE}, kNone}, {{0x40, 0x7E}, {0x80, 0xFE}, kNone}};
// GB18030's four-byte characters are two such pairs, each a lead byte and a
// digit: read as pairs, none is split.
constexpr DoubleByteBytes kGb18030 = {{{0x81, 0xFE}, kNone}, {{0x30, 0x39}, {0x40, 0x7E}, {0x80, 0xFE}}};
constexpr DoubleByteBytes kCp949 = {{{0x81, 0xFE}, kNone}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}};
constexpr DoubleByteBytes kCp950 = {{{0x81, 0xFE}, kNone}, {{0x40, 0x7E}, {0xA1, 0xFE}, kNone}};

struct KnownName {
  const char *name;  // upper case, as iconv lists it
  CodePageKind kind;
  const DoubleByteBytes *bytes;
};

constexpr KnownName kNames[] = {
    {"UTF-8", CodePageKind::kUtf8, nullptr},
    {"UTF8", CodePageKind::kUtf8, nullptr},
    {"CP932", CodePageKind::kDoubleByte, &kCp932},
    {"MS932", CodePageKind::kDoubleByte, &kCp932},
    {"WINDOWS-31J", CodePageKind::kDoubleByte, &kCp932},
    {"SHIFT_JIS", CodePageKind::kDoubleByte, &kCp932},
    {"SHIFT-JIS", CodePageKind::kDoubleByte, &kCp932},
    {"SJIS", CodePageKind::kDoubleByte, &kCp932},
    {"MS_KANJI", CodePageKind::kDoubleByte, &kCp932},
    {"CSSHIFTJIS", CodePageKind::kDoubleByte, &kCp932},
    {"CP936", CodePageKind::kDoubleByte, &kCp936},
    {"MS936", CodePageKind::kDoubleByte, &kCp936},
    {"WINDOWS-936", CodePageKind::kDoubleByte, &kCp936},
    {"GBK", CodePageKind::kDoubleByte, &kCp936},
    {"GB2312", CodePageKind::kDoubleByte, &kCp936},
    {"EUC-CN", CodePageKind::kDoubleByte, &kCp936},
    {"EUCCN", CodePageKind::kDoubleByte, &kCp936},
    {"CSGB2312", CodePageKind::kDoubleByte, &kCp936},
    {"GB18030", CodePageKind::kDoubleByte, &kGb18030},
    {"CP949", CodePageKind::kDoubleByte, &kCp949},
    {"UHC", CodePageKind::kDoubleByte, &kCp949},
    {"EUC-KR", CodePageKind::kDoubleByte, &kCp949},
    {"EUCKR", CodePageKind::kDoubleByte, &kCp949},
    {"CSEUCKR", CodePageKind::kDoubleByte, &kCp949},
    {"CP950", CodePageKind::kDoubleByte, &kCp950},
    {"BIG5", CodePageKind::kDoubleByte, &kCp950},
    {"BIG-5", CodePageKind::kDoubleByte, &kCp950},
    {"BIG-FIVE", CodePageKind::kDoubleByte, &kCp950},
    {"BIGFIVE", CodePageKind::kDoubleByte, &kCp950},
    {"CN-BIG5", CodePageKind::kDoubleByte, &kCp950},
    {"BIG5-HKSCS", CodePageKind::kDoubleByte, &kCp950},
    {"BIG5HKSCS", CodePageKind::kDoubleByte, &kCp950},
};

// `name` is bounded by `length` while `known` ends at its NUL, so both must run out together: "GB"
// stops at the K of "GBK" and does not match.
bool SameName(const char *name, std::size_t length, const char *known) {
  std::size_t i = 0;
  for (; i < length && known[i]; ++i) {
    if (LowerAsciiLetter(name[i]) != LowerAsciiLetter(known[i])) return false;
  }
  return i == length && !known[i];
}

bool InRanges(const ByteRange *ranges, std::size_t count, unsigned char c) {
  for (std::size_t i = 0; i < count; ++i) {
    if (c >= ranges[i].first && c <= ranges[i].last) return true;
  }
  return false;
}

}  // namespace

CodePage CodePageNamed(const char *name, std::size_t length) {
  for (const KnownName &known : kNames) {
    if (SameName(name, length, known.name)) return {known.kind, known.bytes};
  }
  return {};
}

// Reads s[0] before looking at `n`, so `n` must be at least 1.
std::size_t Utf8SequenceLength(const unsigned char *s, std::size_t n) {
  const unsigned char c = s[0];
  if (c < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead byte
  // 0xC0 and 0xC1 could only start overlong forms, so they fall through to 0, as do stray
  // continuation bytes.
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;   // no overlong form
    if (c == 0xED) high = 0x9F;  // no surrogate
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    // F0 8F BF BF would spell U+FFFF, which fits in three bytes.
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // The length test comes first so that s[1] is not read past a sequence cut short by the end of
  // the text.
  if (n < length || s[1] < low || s[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (s[i] < 0x80 || s[i] > 0xBF) return 0;
  }
  return length;
}

bool IsLeadByte(const DoubleByteBytes &bytes, unsigned char c) { return InRanges(bytes.lead, 2, c); }

bool IsTrailByte(const DoubleByteBytes &bytes, unsigned char c) { return InRanges(bytes.trail, 3, c); }

std::size_t CharacterLength(const CodePage &page, const unsigned char *text, std::size_t n) {
  switch (page.kind) {
    case CodePageKind::kUtf8: {
      const std::size_t length = Utf8SequenceLength(text, n);
      // An invalid byte counts as one character, so a caller's loop still advances.
      return length ? length : 1;
    }
    case CodePageKind::kDoubleByte:
      // With CP932, 0x83 0x5C gives 2, but 0x83 0x20 gives 1 because 0x20 is no trail byte; a lead
      // byte at the very end also gives 1.
      return n >= 2 && IsLeadByte(*page.bytes, text[0]) && IsTrailByte(*page.bytes, text[1]) ? 2 : 1;
    case CodePageKind::kSingleByte: return 1;
  }
  return 1;
}

}  // namespace quorvin
