/*
 * Turns bytes into C escapes and back. Escape and EscapeForFile both go byte by byte through
 * AppendEscaped and differ only in its display flag, while decoding is left to the library's
 * UnescapeText.
 */
#include "support/escape.h"

#include "library/library.h"

namespace quorvin::tool {
namespace {

const char *NamedEscape(unsigned char c, bool for_display) {
  switch (c) {
    case '\\': return "\\\\";
    case '"': return for_display ? "\\\"" : nullptr;
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\v': return "\\v";
    case '\f': return "\\f";
    case '\r': return "\\r";
    default: return nullptr;
  }
}

}  // namespace

void AppendEscaped(std::string &out, unsigned char c, bool for_display) {
  if (const char *named = NamedEscape(c, for_display)) {
    out += named;
  } else if (c < 0x20 || c == 0x7F || (for_display && c > 0x7F)) {
    // Three octal digits, from the top two bits down: 0x1B gives 0, 3 and 3, so \033.
    out += '\\';
    out += static_cast<char>('0' + (c >> 6));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
  } else {
    out += static_cast<char>(c);
  }
}

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char byte : text) AppendEscaped(out, static_cast<unsigned char>(byte), true);
  return out;
}

std::string EscapeForFile(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char byte : text) AppendEscaped(out, static_cast<unsigned char>(byte), false);
  return out;
}

std::string Quote(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return '"' + Escape(text) + '"';
  // Cut before escaping, so no escape is split; 60 bytes can still grow to 240 characters.
  return '"' + Escape(text.substr(0, limit)) + "\"...";
}

std::string Unescape(std::string_view text) {
  std::string bytes(text);
  // Decoding happens inside the copy, and the returned length trims what is left over.
  bytes.resize(UnescapeText(bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace quorvin::tool
