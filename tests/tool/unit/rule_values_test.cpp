// The plural rule check: what it finds on rules with faults, that it
// settles the rules of real languages without trying numbers, that what it
// settles so is right and what it reports is true for random rules, against
// trying every number, and that its work on the longest rule stays within
// a few loads' worth.
#include "check/rule_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace quorvin::testing {
namespace {

using tool::CheckRuleValues;
using tool::kRuleCheckedUpTo;
using tool::RuleValues;

struct Rule {
  PluralRule rule = DefaultPluralRule();
  explicit Rule(const std::string &text) {
    parsed = ParsePluralForms(text.data(), text.size(), rule) == PluralRuleStatus::kParsed;
  }
  ~Rule() { ReleasePluralRule(rule); }
  Rule(const Rule &) = delete;
  Rule &operator=(const Rule &) = delete;
  bool parsed = false;
};

// What trying every number from 0 to kRuleCheckedUpTo finds.
struct Sweep {
  std::optional<std::uint64_t> division, beyond;
  std::uint64_t beyond_form = 0;
};

Sweep SweepAll(const PluralRule &rule) {
  Sweep sweep;
  for (std::uint64_t n = 0; n <= kRuleCheckedUpTo && !(sweep.division && sweep.beyond); ++n) {
    bool by_zero = false;
    const std::uint64_t form = EvaluatePluralRule(rule, n, &by_zero);
    if (by_zero && !sweep.division) sweep.division = n;
    if (form >= rule.nplurals && !sweep.beyond) {
      sweep.beyond = n;
      sweep.beyond_form = form;
    }
  }
  return sweep;
}

std::string Found(const RuleValues &v) {
  std::string found;
  if (v.divides_by_zero) found += "divides by zero at " + std::to_string(v.divides_by_zero->n) + "; ";
  if (v.beyond_nplurals) {
    found +=
        "form " + std::to_string(v.beyond_nplurals->form) + " at " + std::to_string(v.beyond_nplurals->n);
  }
  return found;
}

TEST(RuleValues, FindsTheFirstNumberOfEachFault) {
  const std::pair<const char *, const char *> rules[] = {
      {"nplurals=2; plural=n;", "form 2 at 2"},
      {"nplurals=3; plural=n%10;", "form 3 at 3"},
      {"nplurals=2; plural=n/(n-7) ? 0 : 1;", "divides by zero at 7; "},
      {"nplurals=2; plural=n%(n%5);", "divides by zero at 0; form 2 at 8"},
      {"nplurals=3; plural=n>500000 ? 3 : 0;", "form 3 at 500001"},
      {"nplurals=2; plural=n==999999 ? 5 : n%2;", "form 5 at 999999"},
      {"nplurals=2; plural=n - 1 < 1 ? 0 : 1;", ""},  // n - 1 wraps at 0: no fault
      {"nplurals=2; plural=n*0+(n>1);", ""},
      {"nplurals=1; plural=0;", ""},
  };
  for (const auto &[text, found] : rules) {
    const Rule rule(text);
    ASSERT_TRUE(rule.parsed) << text;
    EXPECT_EQ(Found(CheckRuleValues(rule.rule)), found) << text;
  }
}

TEST(RuleValues, SettlesTheRulesOfRealLanguagesWithoutTryingNumbers) {
  const char *rules[] = {
      "nplurals=2; plural=(n != 1);",
      "nplurals=2; plural=(n > 1);",
      "nplurals=1; plural=0;",
      "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
      "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1:2);",
      "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;",
      "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);",
      "nplurals=5; plural=n==1 ? 0 : n==2 ? 1 : (n>2 && n<7) ? 2 :(n>6 && n<11) ? 3 : 4;",
      "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;",
      "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);",
      "nplurals=3; plural=(n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2);",
      "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 : 2);",
      "nplurals=4; plural=(n==1) ? 0 : (n==2) ? 1 : (n != 8 && n != 11) ? 2 : 3;",
  };
  for (const char *text : rules) {
    const Rule rule(text);
    ASSERT_TRUE(rule.parsed) << text;
    const RuleValues values = CheckRuleValues(rule.rule);
    EXPECT_TRUE(values.no_division_by_zero && values.within_nplurals) << text;
    EXPECT_EQ(values.evaluations, 0u) << text;
  }
}

// A random expression of the rule grammar, of about `size` operators.
std::string RandomExpression(std::mt19937 &random, int size) {
  const char *constants[] = {"0",  "1",  "2",   "3",      "5",       "7",          "10",
                             "11", "20", "100", "999999", "1000000", "4294967296", "18446744073709551615"};
  if (size <= 0) {
    return random() % 3 == 0 ? std::string(constants[random() % std::size(constants)]) : std::string("n");
  }
  const char *binary[] = {"*", "/", "%", "+", "-", "<", ">", "<=", ">=", "==", "!=", "&&", "||"};
  const int left = static_cast<int>(random() % static_cast<unsigned>(size));
  switch (random() % 6) {
    case 0: return "!" + RandomExpression(random, size - 1);
    case 1:
      return "(" + RandomExpression(random, left) + " ? " + RandomExpression(random, size - 1 - left) +
             " : " + RandomExpression(random, left / 2) + ")";
    default:
      return "(" + RandomExpression(random, left) + binary[random() % std::size(binary)] +
             RandomExpression(random, size - 1 - left) + ")";
  }
}

TEST(RuleValues, WhatItSettlesOrReportsHoldsForRandomRules) {
  std::mt19937 random(29);
  int settled = 0, reported = 0;
  for (int i = 0; i < 120; ++i) {
    const std::string text = "nplurals=" + std::to_string(1 + random() % 6) +
                             "; plural=" + RandomExpression(random, 1 + static_cast<int>(random() % 8)) + ";";
    const Rule rule(text);
    ASSERT_TRUE(rule.parsed) << text;
    const RuleValues values = CheckRuleValues(rule.rule);
    const Sweep sweep = SweepAll(rule.rule);
    EXPECT_FALSE(values.no_division_by_zero && sweep.division) << text;
    EXPECT_FALSE(values.within_nplurals && sweep.beyond) << text;
    settled += values.no_division_by_zero + values.within_nplurals;
    // Whatever it reports is so, and at the first number where it tries
    // them all (a rule this short), at that number.
    const bool tried_all = tool::EvaluationSteps(rule.rule) / rule.rule.length > kRuleCheckedUpTo;
    if (values.divides_by_zero) {
      ASSERT_TRUE(sweep.division) << text;
      EXPECT_GE(values.divides_by_zero->n, *sweep.division) << text;
      EXPECT_TRUE(!tried_all || values.divides_by_zero->n == *sweep.division) << text;
    } else if (!values.no_division_by_zero && tried_all) {
      EXPECT_FALSE(sweep.division) << text;
    }
    if (values.beyond_nplurals) {
      ASSERT_TRUE(sweep.beyond) << text;
      bool by_zero;
      EXPECT_EQ(EvaluatePluralRule(rule.rule, values.beyond_nplurals->n, &by_zero),
                values.beyond_nplurals->form);
      EXPECT_GE(values.beyond_nplurals->n, *sweep.beyond) << text;
      EXPECT_TRUE(!tried_all || values.beyond_nplurals->n == *sweep.beyond) << text;
    } else if (!values.within_nplurals && tried_all) {
      EXPECT_FALSE(sweep.beyond) << text;
    }
    reported += values.divides_by_zero.has_value() + values.beyond_nplurals.has_value();
  }
  EXPECT_GT(settled, 60);  // the cases reach both steps
  EXPECT_GT(reported, 30);
}

TEST(RuleValues, TheLongestRulesCostAFewLoads) {
  // Rules of almost 64 KiB: one whose range the ranges of step 1 cannot
  // show (n - n is any value to them), one that they settle.
  std::string unsettled = "nplurals=2; plural=", settled = "nplurals=3; plural=";
  for (int i = 0; unsettled.size() < 64000; ++i) unsettled += "(n-n)+";
  unsettled += "0;";
  for (int k = 0; settled.size() < 64000; ++k)
    settled += "n==" + std::to_string(k) + "?" + std::to_string(k % 3) + ":";
  settled += "0;";
  const Rule first(unsettled), second(settled);
  ASSERT_TRUE(first.parsed && second.parsed);
  const RuleValues values = CheckRuleValues(first.rule);
  EXPECT_EQ(Found(values), "");
  // The load evaluates the rule for the numbers below kPluralCachedNumbers.
  EXPECT_LE(values.evaluations, 4 * kPluralCachedNumbers);
  EXPECT_GT(values.evaluations, 0u);
  const RuleValues settled_values = CheckRuleValues(second.rule);
  EXPECT_TRUE(settled_values.no_division_by_zero && settled_values.within_nplurals);
  EXPECT_EQ(settled_values.evaluations, 0u);
  // Past the numbers that it tries from 0, at the edge of a constant.
  const Rule edge(unsettled.substr(0, unsettled.size() - 2) + "(n==777777?9:0);");
  ASSERT_TRUE(edge.parsed);
  EXPECT_EQ(Found(CheckRuleValues(edge.rule)), "form 9 at 777777");
}

}  // namespace
}  // namespace quorvin::testing
