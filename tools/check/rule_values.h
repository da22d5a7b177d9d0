// What a plural rule does for the numbers from 0 to kRuleCheckedUpTo:
// whether it divides by zero for one of them, and whether it selects a form
// at or above nplurals for one, each with the first such number found.
//
// The work is bounded by the rule's own size, so that checking a file
// costs a few times what loading it costs (the load evaluates the rule for
// the kPluralCachedNumbers smallest numbers):
//
//   1. The rule's values are followed through its code as ranges (interval
//      arithmetic, with the branches that a range decides left out), for
//      every n of the interval at once. When no division can meet a divisor
//      of 0 and the result stays below nplurals, there is nothing to find:
//      real catalogues' rules are all settled so, in one pass over the code.
//   2. Otherwise the rule is evaluated for the numbers in ascending order,
//      every one from 0 up and the edges (c - 1, c, c + 1) of every constant
//      that the rule holds, as many as kEvaluationSteps allows; a short rule
//      is so evaluated for every number to kRuleCheckedUpTo, as the search
//      always was.
#pragma once

#include <cstdint>
#include <optional>

#include "library/library.h"

namespace quorvin::tool {

// The largest number that the rule check covers, from 0.
inline constexpr std::uint64_t kRuleCheckedUpTo = 1000000;

struct RuleFault {
  std::uint64_t n;
  std::uint64_t form;  // for a form at or above nplurals: the one selected
};

struct RuleValues {
  std::optional<RuleFault> divides_by_zero;
  std::optional<RuleFault> beyond_nplurals;
  // Step 1 showed that no number divides by zero, or selects a form at or
  // above nplurals: step 2 did not look for it.
  bool no_division_by_zero = false;
  bool within_nplurals = false;
  std::uint64_t evaluations = 0;  // of the rule for single numbers, in step 2
};

// The instructions that step 2 may run: enough for every number of a rule
// of up to a few dozen instructions, and four times what the load runs for
// a longer one.
std::uint64_t EvaluationSteps(const PluralRule &rule);

RuleValues CheckRuleValues(const PluralRule &rule);

}  // namespace quorvin::tool
