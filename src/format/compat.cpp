#include "format/compat.h"

namespace quorvin {

Compatibility CheckCompatibility(const ParsedText &english, const ParsedText &translation) {
  // Both lists are in ascending order of number: one walk over the two.
  std::size_t e = 0;
  for (const NumberedConversion &t : translation.conversions) {
    while (e < english.conversions.size() && english.conversions[e].number < t.number) ++e;
    if (e == english.conversions.size() || english.conversions[e].number != t.number) {
      return {Mismatch::kNumberNotInEnglish, t.number};
    }
    const Conversion &own = english.conversions[e].conversion;
    if (own.kind != t.conversion.kind) return {Mismatch::kOtherKind, t.number};
    if (own.stars != t.conversion.stars) return {Mismatch::kOtherStars, t.number};
  }
  return {Mismatch::kNone, 0};
}

TextChoice ChooseText(const char *english, const char *found, ParsedText &own, ParsedText &translation) {
  // The English text is written out only when it is chosen: until then its
  // conversions are all that is needed of it.
  const bool translated = found != english;
  TextChoice choice{Formatted::kFails,
                    ParseText(english, own, translated ? ParsedParts::kConversions : ParsedParts::kWhole),
                    ParseStatus::kParsed,
                    {Mismatch::kNone, 0}};
  if (choice.english_status == ParseStatus::kOutOfMemory) return choice;
  if (translated) {
    choice.translation_status = ParseText(found, translation);
    if (choice.translation_status != ParseStatus::kParsed) return choice;
    if (translation.conversions.empty()) {
      choice.formatted = Formatted::kTranslation;
      return choice;
    }
    if (choice.english_status == ParseStatus::kParsed) {
      choice.fit = CheckCompatibility(own, translation);
      if (choice.fit.mismatch == Mismatch::kNone) {
        choice.formatted = Formatted::kTranslation;
        return choice;
      }
    }
  }
  if (choice.english_status != ParseStatus::kParsed) return choice;
  if (translated) {
    ClearParsed(own);
    choice.english_status = ParseText(english, own);
    if (choice.english_status != ParseStatus::kParsed) return choice;  // memory ran short
  }
  choice.formatted = Formatted::kEnglish;
  return choice;
}

}  // namespace quorvin
