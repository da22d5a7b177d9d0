// The combined format: a message's arguments formatted by the C library, for
// the messages that the library does not format itself (direct.h). For each
// number of the English text in ascending order, the combined format holds a
// conversion followed by ArgumentSeparator: the shown numbers with the
// translation's conversion, the others read past, as the direct path reads
// them (format.h), with bare conversions of their kinds that cannot fail and
// write nothing that could pass for a separator. One vsnprintf formats it,
// and the output is cut back into argument texts at the separators.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <memory>

#include "base/alloc.h"
#include "format/parse.h"
#include "format/piece.h"

namespace quorvin {

// Written after each conversion of the combined format; the formatted output
// is cut back into argument texts at this byte.
inline constexpr char ArgumentSeparator = '\x7F';

// The formatted arguments: on the stack when they fit, else in a block of
// exactly their size.
struct CombinedArguments {
  char local[512];
  std::unique_ptr<char, Releaser> heap;
  const char *bytes;
  std::size_t length;
};

// Formats the caller's arguments, which `own` (the caller's English text)
// describes, into `formatted`, and sets pieces[slot] for each slot of
// `shown` (which fits `own`, compat.h) to its text there. False when memory
// runs short, the C library fails, or its output holds fewer separators than
// numbers.
bool FormatCombined(const ParsedText &own, const ParsedText &shown, va_list args,
                    CombinedArguments &formatted, Piece *pieces);

}  // namespace quorvin
