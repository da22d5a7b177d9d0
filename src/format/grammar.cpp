/*
 * Forwards each call unchanged to the shared grammar's readers, giving the library one compiled
 * copy of them.
 */
#include "format/grammar.h"

namespace quorvin {

Malformed ParseArgumentNumber(const char *text, std::int32_t &number, const char **end) {
  return grammar::ReadArgumentNumber(text, number, end);
}

Malformed ParseConversion(const char *text, Conversion &conversion) {
  return grammar::ReadConversion(text, conversion);
}

// ParseSpecifier passes this function on as its callback, so calling ParseSpecifier from here
// could recurse.
const char *ParseSpecifierInFull(const char *percent, std::int32_t &number, Conversion &conversion,
                                 const char **colon) {
  return grammar::ReadSpecifierInFull(percent, number, conversion, colon);
}

}  // namespace quorvin
