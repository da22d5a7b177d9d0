/*
 * Puts into words why a message cannot be used. WhyMalformed starts at the '%' that the parser
 * recorded in parsed.malformed and reads on from there to find which part of the specifier is
 * wrong. WhyIncompatible takes the argument number from a comparison of two texts, looks up its
 * conversion in both and quotes them side by side. Each result is a phrase without a full stop.
 */
#include "message_checks.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "escape.h"

#include "quorvin_grammar.hpp"

namespace quorvin::tool {
namespace {

// Bytes count from 1: p equal to text gives "at byte 1".
std::string At(const char *text, const char *p) {
  return "at byte " + std::to_string(p - text + 1);
}

// Null when the text does not use the argument; otherwise a pointer into `parsed`, valid as long
// as that is.
const Conversion *ConversionOf(const ParsedText &parsed, std::int32_t number) {
  const std::int32_t slot = FindSlot(parsed, number);
  return slot < 0 ? nullptr : &parsed.conversions[static_cast<std::size_t>(slot)].conversion;
}

}  // namespace

std::string Spelling(std::int32_t number, const Conversion &c) {
  return "%" + std::to_string(number) + ":" + std::string(c.text, c.length);
}

// Checks the parts of a specifier in their order, number, colon, conversion, and reports the first
// that fails.
std::string WhyMalformed(const char *text, const ParsedText &parsed) {
  const char *percent = parsed.malformed;
  if (!percent) return "it does not parse";
  std::int32_t number;
  const char *after;
  if (!ParseArgumentNumber(percent + 1, number, &after)) {
    if (percent[1] == '\0') return "it ends in a lone '%' (write %% for a percent sign)";
    return "'%' " + At(text, percent) +
           " is followed by neither '%' nor an argument number from 1 to 2147483647 (write %% "
           "for a percent sign)";
  }
  const char *colon = std::strchr(after, ':');
  if (!colon) {
    return "the specifier %" + std::to_string(number) + " " + At(text, percent) +
           " has no colon after its number";
  }
  const std::string_view rest(colon + 1);
  // Shows the conversion up to the first space, at most 12 bytes. With no space, find gives npos
  // and the 12 applies.
  const std::string_view shown = rest.substr(0, std::min<std::size_t>(rest.find(' '), 12));
  return "the conversion " + Quote(shown) + " of %" + std::to_string(number) + " " +
         At(text, percent) +
         " is not flags (-+ #0), a width, a precision, a size prefix and one of " +
         std::string(grammar::kConversionCharacters);
}

std::string WhyIncompatible(const ParsedText &english, const ParsedText &translation,
                            const Compatibility &fit) {
  const std::string n = std::to_string(fit.number);
  const Conversion *theirs = ConversionOf(translation, fit.number);
  const Conversion *own = ConversionOf(english, fit.number);
  // Also catches an argument that either text lacks, so both pointers can be dereferenced below.
  if (fit.mismatch == Mismatch::kNumberNotInEnglish || !theirs || !own) {
    return "it uses argument " + n + " (" + (theirs ? Spelling(fit.number, *theirs) : "%" + n) +
           "), which the English text does not";
  }
  if (fit.mismatch == Mismatch::kOtherKind) {
    return "it reads argument " + n + " as " + std::string(grammar::KindName(theirs->kind)) + " (" +
           Spelling(fit.number, *theirs) + "), the English text as " +
           std::string(grammar::KindName(own->kind)) + " (" + Spelling(fit.number, *own) + ")";
  }
  // What remains is a different number of star arguments.
  return "it reads " + std::to_string(theirs->stars) + " star arguments before argument " + n +
         " (" + Spelling(fit.number, *theirs) + "), the English text " +
         std::to_string(own->stars) + " (" + Spelling(fit.number, *own) + ")";
}

}  // namespace quorvin::tool
