#include "table/read/unescape.h"

#include <cstring>

namespace quorvin {
namespace {

bool IsLineTerminator(unsigned char c) { return c >= 0x0A && c <= 0x0D; }

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte written for a one-letter escape, or -1 when `c` is not one.
int SimpleEscape(unsigned char c) {
  switch (c) {
    case '"': return '"';
    case '\'': return '\'';
    case '?': return '?';
    case '\\': return '\\';
    case 'a': return 0x07;
    case 'b': return 0x08;
    case 'f': return 0x0C;
    case 'n': return 0x0A;
    case 'r': return 0x0D;
    case 't': return 0x09;
    case 'v': return 0x0B;
    default: return -1;
  }
}

}  // namespace

std::size_t UnescapeBytes(char *text, std::size_t length) {
  auto *s = reinterpret_cast<unsigned char *>(text);
  std::size_t in = 0, out = 0;
  while (in < length) {
    unsigned char c = s[in];
    if (IsLineTerminator(c)) {
      ++in;
      continue;
    }
    if (c != '\\') {
      s[out++] = c;
      ++in;
      continue;
    }
    if (++in == length) break;  // a lone backslash at the very end is dropped
    unsigned char e = s[in];
    if (int simple = SimpleEscape(e); simple >= 0) {
      s[out++] = static_cast<unsigned char>(simple);
      ++in;
    } else if (e >= '0' && e <= '7') {
      unsigned value = 0;
      for (int digits = 0; digits < 3 && in < length && s[in] >= '0' && s[in] <= '7'; ++digits) {
        value = value * 8 + (s[in++] - '0');
      }
      s[out++] = static_cast<unsigned char>(value & 0xFF);
    } else if (e == 'x') {
      unsigned value = 0;
      int digits = 0;
      while (digits < 3 && in + 1 < length && HexValue(s[in + 1]) >= 0) {
        value = value * 16 + static_cast<unsigned>(HexValue(s[++in]));
        ++digits;
      }
      if (digits == 0) {  // no digit: the backslash and the x stay as they are
        s[out++] = '\\';
        s[out++] = 'x';
        ++in;
      } else {
        s[out++] = static_cast<unsigned char>(value & 0xFF);
        ++in;
      }
    } else {  // not an escape: both bytes stay, line terminators included
      s[out++] = '\\';
      s[out++] = e;
      ++in;
    }
  }
  s[out] = '\0';
  return out;
}

std::size_t UnescapeText(char *text, std::size_t length) {
  UnescapeBytes(text, length);
  return std::strlen(text);
}

}  // namespace quorvin
