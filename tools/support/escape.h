// Texts shown to people: the bytes of a translation file's texts in C
// escapes, which the file's own unescape step reads back (octal escapes
// always have three digits, so a digit after one stays a digit).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvin::tool {

// Appends one byte as an escape where it needs one: backslash and the
// control bytes that have a named escape by name, the other control bytes
// and 0x7F (Ctrl-Z among them, which would end a file) as three octal
// digits. `for_display` also escapes the double quote and the bytes above
// 0x7F, which a translation file holds as they are.
void AppendEscaped(std::string &out, unsigned char c, bool for_display);

// Backslash, double quote, control bytes and bytes from 0x7F up as escapes.
std::string Escape(std::string_view text);

// The text as a line of a translation file holds it: backslash and control
// bytes as escapes, every other byte as it is.
std::string EscapeForFile(std::string_view text);

// Escape(text) in double quotes, cut to about `limit` bytes of text.
std::string Quote(std::string_view text, std::size_t limit = 60);

// Decodes escapes as the translation file's unescape step does.
std::string Unescape(std::string_view text);

}  // namespace quorvin::tool
