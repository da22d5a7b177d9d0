// Positional formatting: QuorvinFormat, QuorvinFormatV, QuorvinFormatFrom and
// QuorvinFormatFromV (include/quorvin.h).
//
// One call reads the English text (the caller's own, which says what the
// caller passed) and the translation that the table holds for it (the
// table it is given, or the one Quorvin_Global_Object designates), and
// formats the translation when it parses and fits the English text, the
// English text otherwise. The caller's arguments are formatted once,
// into the call's own working memory: by the library itself when every
// conversion allows (direct.h), else with the combined format (combined.h).
// The message is built from the formatted text's skeleton.
//
// Both ways follow one rule for a number that the formatted text does not
// show (a translation may leave numbers of its English text out): its
// arguments are read as its English conversion reads them, each star as an
// int and then the value as its kind, and that is all. Its value, flags,
// width and precision never reach the message or its length, and cannot
// make the call fail, so a call gives the same result whichever way its
// shown numbers are formatted. (A hidden %n alone does something: it still
// stores its count.)
#pragma once

#include <cstdarg>
#include <cstddef>

#include "format/parse.h"

namespace quorvin {

// Formats `shown` into out[0, size) with the caller's arguments, which `own`
// (the caller's English text, parsed) describes: the message's full length,
// or -1 (and `out` emptied when size > 0). `shown` must fit `own` (compat.h).
int FormatParsed(char *out, std::size_t size, const ParsedText &own, const ParsedText &shown, va_list args);

// Fails a format call: `out` emptied when size > 0; returns -1.
int FailFormat(char *out, std::size_t size);

}  // namespace quorvin
