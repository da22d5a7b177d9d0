// Byte classes of the translation file format. Bytes are a single-byte
// character set with no locale: only the ASCII letters A to Z fold, and the
// whitespace set is fixed.
#pragma once

namespace quorvin {

// A to Z become a to z; every other byte stays.
constexpr char LowerAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Space, line feed, carriage return, horizontal tab, vertical tab, form feed.
constexpr bool IsFileWhitespace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f';
}

}  // namespace quorvin
