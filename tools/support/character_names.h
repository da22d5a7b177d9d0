// Names of characters, for reports about texts that do not convert.
#pragma once

#include <string>

namespace quorvin::tool {

// "U+202F NARROW NO-BREAK SPACE" for the characters that translators meet
// (spaces, dashes, quotes, the ellipsis, currency and typographic signs),
// "U+0416 (Cyrillic)" for a character of a script's block, else "U+XXXX".
std::string CharacterName(char32_t code_point);

}  // namespace quorvin::tool
