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
    if (KindOf(own) != KindOf(t.conversion)) return {Mismatch::kOtherKind, t.number};
    if (own.stars != t.conversion.stars) return {Mismatch::kOtherStars, t.number};
  }
  return {Mismatch::kNone, 0};
}

}  // namespace quorvin
