#include "format/grammar.h"

namespace quorvin {

bool ParseArgumentNumber(const char *text, std::int32_t &number, const char **end) {
  return grammar::ReadArgumentNumber(text, number, end);
}

bool ParseConversion(const char *text, Conversion &conversion) {
  return grammar::ReadConversion(text, conversion);
}

const char *ParseSpecifierInFull(const char *percent, std::int32_t &number, Conversion &conversion,
                                 const char **colon) {
  return grammar::ReadSpecifierInFull(percent, number, conversion, colon);
}

}  // namespace quorvin
