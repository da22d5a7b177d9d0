/*
 * Puts the library's parse and compatibility results into phrases that callers join into their
 * findings. Both Why functions expect texts that have already been judged: they describe a failure
 * and do not look for one. The argument number links the two sides, as each text's conversion is
 * looked up by it and spelled out for comparison.
 */
#include "check/explanations.h"

#include "library/library.h"
#include "po/positional.h"
#include "quorvin_grammar.hpp"
#include "support/escape.h"

namespace quorvin::tool {
namespace {

// The result points into parsed.conversions, so it is valid only while parsed lives unchanged;
// null means that the text does not use the argument.
const Conversion *ConversionOf(const ParsedText &parsed, std::int32_t number) {
  const std::int32_t slot = FindSlot(parsed, number);
  return slot < 0 ? nullptr : &parsed.conversions[static_cast<std::size_t>(slot)].conversion;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// For a specifier written in the POSIX form (%1$s), how this grammar
// spells it, and the whole text written that way when that parses:
// "; write %1: for %1$, as in \"Bonjour %1:s\"". Empty for any other
// specifier.
std::string PosixAdvice(const char *text, const char *specifier) {
  // The specifier must point at the '%'. For "%12$s" the scan stops at '$' and the number is "12";
  // for "%$s" no digit is passed and there is no advice.
  const char *end = specifier + 1;
  while (IsDigit(*end)) ++end;
  if (end == specifier + 1 || *end != '$') return {};
  const std::string number(specifier + 1, end);
  std::string advice = "; write %" + number + ": for %" + number + "$";
  const std::string fixed = FromPosix(text);
  ParsedText parsed;
  // Other faults in the text can survive the rewriting, so the example is shown only if it would
  // itself be accepted.
  if (ParseText(fixed.c_str(), parsed) == ParseStatus::kParsed) advice += ", as in " + Quote(fixed);
  return advice;
}

}  // namespace

std::string Spelling(std::int32_t number, const Conversion &c) {
  return "%" + std::to_string(number) + ":" + std::string(c.text, c.length);
}

std::string WhyMalformed(const char *text, const ParsedText &parsed) {
  if (!parsed.malformed) return "it does not parse";
  const grammar::Diagnosis why = grammar::DiagnoseSpecifier(text, parsed.malformed);
  std::string out = "in the specifier at byte " + std::to_string(why.column) + ", " +
                    std::string(grammar::MalformedDescription(why.reason));
  if (why.reason == grammar::Malformed::kPercentAtEnd || why.reason == grammar::Malformed::kNoNumber) {
    out += " (write %% for a percent sign)";
  } else if (why.reason == grammar::Malformed::kNoColon) {
    // Columns count from 1, so byte 4 is text + 3.
    out += PosixAdvice(text, text + why.column - 1);
  }
  return out;
}

std::string WhyIncompatible(const ParsedText &english, const ParsedText &translation,
                            const Compatibility &fit, std::string_view english_name) {
  const std::string name(english_name);
  const std::string n = std::to_string(fit.number);
  const Conversion *theirs = ConversionOf(translation, fit.number);
  const Conversion *own = ConversionOf(english, fit.number);
  // The null tests also guard the code below, which dereferences both conversions.
  if (fit.mismatch == Mismatch::kNumberNotInEnglish || !theirs || !own) {
    return "it uses argument " + n + " (" + (theirs ? Spelling(fit.number, *theirs) : "%" + n) + "), which " +
           name + " does not";
  }
  if (fit.mismatch == Mismatch::kOtherKind) {
    return "it reads argument " + n + " as " + std::string(grammar::KindName(theirs->kind)) + " (" +
           Spelling(fit.number, *theirs) + "), " + name + " as " + std::string(grammar::KindName(own->kind)) +
           " (" + Spelling(fit.number, *own) + ")";
  }
  // Any mismatch not handled above is worded as a difference in star arguments.
  return "it reads " + std::to_string(theirs->stars) + " star arguments before argument " + n + " (" +
         Spelling(fit.number, *theirs) + "), " + name + " " + std::to_string(own->stars) + " (" +
         Spelling(fit.number, *own) + ")";
}

}  // namespace quorvin::tool
