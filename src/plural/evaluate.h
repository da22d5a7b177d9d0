// Running a plural rule's code (rule.h) for a number.
#pragma once

#include <cstdint>

#include "plural/rule.h"

namespace quorvin {

// The value of the rule's expression for `n`. `divided_by_zero`, when not
// null, is set to whether a division or remainder by zero was evaluated.
std::uint64_t EvaluatePluralRule(const PluralRule &rule, std::uint64_t n, bool *divided_by_zero = nullptr);

// The form that `n` selects among the first `forms` forms of a message: the
// rule's value, or 0 when that is at or above nplurals or `forms`.
std::uint32_t SelectPluralForm(const PluralRule &rule, std::uint64_t n, std::uint32_t forms);

// The form that a rule's value selects: the value, or 0 at or above nplurals.
inline std::uint32_t PluralFormOf(std::uint64_t value, std::uint32_t nplurals) {
  return value < nplurals ? static_cast<std::uint32_t>(value) : 0;
}

}  // namespace quorvin
