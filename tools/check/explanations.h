// What QuorvinFormat makes of an English text and its translation, in words:
// the library's own choice (format/compat.h), explained.
#pragma once

#include <string>
#include <string_view>

#include "library/library.h"

namespace quorvin::tool {

// Why `parsed`, which failed on `text` as malformed, does not parse, in the
// grammar's words: "in the specifier at byte 4, no colon follows the
// argument number" (bytes counted from 1).
std::string WhyMalformed(const char *text, const ParsedText &parsed);

// Why a translation does not fit its English text: "it reads argument 1 as
// long (%1:ld), the English text as int (%1:d)"; `english_name` names the
// English text ("the English plural").
std::string WhyIncompatible(const ParsedText &english, const ParsedText &translation,
                            const Compatibility &fit, std::string_view english_name = "the English text");

// How `conversion` of `number` is written: "%2:-5.2f".
std::string Spelling(std::int32_t number, const Conversion &conversion);

}  // namespace quorvin::tool
