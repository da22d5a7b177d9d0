// Positional formatting: QuorvinFormat and QuorvinFormatV (include/quorvin.h).
//
// One call reads the English text (the caller's own, which says what the
// caller passed) and the translation that the designated table holds for
// it, and formats the translation when it parses and fits the English text,
// the English text otherwise. The caller's arguments are formatted once,
// into the call's own working memory, with the combined format: for each
// number of the English text in ascending order, a conversion followed by
// ArgumentSeparator. The output is cut back into argument texts at the
// separators, and the message is built from the formatted text's skeleton.
#pragma once

namespace quorvin {

// Written after each conversion of the combined format; the formatted output
// is cut back into argument texts at this byte.
inline constexpr char ArgumentSeparator = '\x7F';

}  // namespace quorvin
