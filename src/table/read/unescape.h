// The unescape step of block texts: line terminators dropped, C-style escapes
// decoded, in place. An escape whose value is 0 writes a NUL, which ends the
// text for every later step.
#pragma once

#include <cstddef>

namespace quorvin {

// Rewrites text[0, length) in place and NUL-terminates the result (never
// longer than the input). `text` must have room for length + 1 bytes.
// Returns the length of the result up to its first NUL.
std::size_t UnescapeText(char *text, std::size_t length);

// The same rewrite; returns every byte it wrote, NULs from escapes included,
// so that a tool can tell where an escape ended the text.
std::size_t UnescapeBytes(char *text, std::size_t length);

}  // namespace quorvin
