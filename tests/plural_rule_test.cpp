// The plural rule: reading a Plural-Forms value, the forms that the usual
// rules of languages select, the grammar's corners, the limits on nesting
// and size, and allocation failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plural/evaluate.h"
#include "plural/rule.h"
#include "support/fault_alloc.h"
#include "support/plural_cases.h"

namespace quorvin::testing {
namespace {

// A rule read from `text`, released at the end of the scope.
struct Rule {
  // Must be declared before status: members are initialized in this order, and the initializer of
  // status hands rule to ParsePluralForms to be filled.
  PluralRule rule;
  PluralRuleStatus status;
  // The size is passed along with the pointer, so a text with a NUL inside reaches the parser
  // whole.
  explicit Rule(const std::string &text) : status(ParsePluralForms(text.data(), text.size(), rule)) {}
  // Runs for malformed texts as well, where rule holds the default rule and has no block.
  ~Rule() { ReleasePluralRule(rule); }
  // The destructor releases the rule, so a copy would lead to a second release of the same block.
  Rule(const Rule &) = delete;
  Rule &operator=(const Rule &) = delete;
  // The plain value of the expression, not limited by nplurals; SelectPluralForm is what turns it
  // into a form index.
  std::uint64_t operator()(std::uint64_t n) const { return EvaluatePluralRule(rule, n); }
};

// Uses 16, the largest count that the parser accepts (17 is kBadNplurals below). It also differs
// from the 2 of the default rule, so a fallback shows in nplurals.
std::string Expression(const std::string &expression) { return "nplurals=16; plural=" + expression + ";"; }

std::string Repeat(const std::string &piece, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// --- The usual rules -----------------------------------------------------------

const std::uint64_t kNumbers[] = {0, 1, 2, 3, 4, 5, 7, 11, 12, 19, 21, 22, 101, 102, 111, kMaxN};

struct LanguageCase {
  const char *language;
  const char *plural_forms;
  std::uint32_t nplurals;
  // Matched to kNumbers by position, so adding a number there means adding a form to each
  // language; the size check in the test catches a list left short.
  std::vector<std::uint32_t> forms;  // for each of kNumbers
};

class LanguageRules : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageRules, SelectTheFormsOfTheLanguage) {
  const LanguageCase &c = GetParam();
  Rule rule(c.plural_forms);
  ASSERT_EQ(rule.status, PluralRuleStatus::kParsed) << c.language;
  EXPECT_EQ(rule.rule.nplurals, c.nplurals) << c.language;
  ASSERT_EQ(c.forms.size(), std::size(kNumbers));
  for (std::size_t i = 0; i < c.forms.size(); ++i) {
    // The most forms a message can have are offered, so only the rule decides. Russian for 111:
    // 111%10 is 1 but 111%100 is 11, so the first test fails; the last digit is not 2 to 4 either,
    // which leaves form 2.
    EXPECT_EQ(SelectPluralForm(rule.rule, kNumbers[i], kPluralMaxForms), c.forms[i])
        << c.language << " n=" << kNumbers[i];
  }
}

// Numbers:                                   0  1  2  3  4  5  7 11 12 19 21 22 101 102 111 max
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageRules,
    ::testing::Values(
        LanguageCase{"ja", "nplurals=1; plural=0;", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        LanguageCase{
            "fr", "nplurals=2; plural=(n > 1);", 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        LanguageCase{
            "de", "nplurals=2; plural=(n != 1);", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        LanguageCase{"ru",
                     "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
                     "(n%100<10 || n%100>=20) ? 1 : 2);",
                     3,
                     {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 0, 1, 0, 1, 2, 2}},
        LanguageCase{"pl",
                     "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
                     3,
                     {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 1, 2, 2}},
        LanguageCase{"cs",
                     "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;",
                     3,
                     {2, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        LanguageCase{"sl",
                     "nplurals=4; plural=(n%100==1 ? 1 : n%100==2 ? 2 : n%100==3 || n%100==4 ? 3 : 0);",
                     4,
                     {0, 1, 2, 3, 3, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0}},
        LanguageCase{"ga",
                     "nplurals=5; plural=n==1 ? 0 : n==2 ? 1 : (n>2 && n<7) ? 2 :(n>6 && n<11) ? 3 : 4;",
                     5,
                     {4, 0, 1, 2, 2, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
        LanguageCase{"ar",
                     "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
                     "n%100>=11 ? 4 : 5;",
                     6,
                     {0, 1, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 4, 4}},
        LanguageCase{
            "lt",
            "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 : 2);",
            3,
            {2, 0, 1, 1, 1, 1, 1, 2, 2, 2, 0, 1, 0, 1, 2, 2}},
        LanguageCase{"lv",
                     "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);",
                     3,
                     {2, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1}},
        LanguageCase{"ro",
                     "nplurals=3; plural=(n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2);",
                     3,
                     {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<LanguageCase> &param) { return std::string(param.param.language); });

// --- The grammar's corners ---------------------------------------------------------

TEST(PluralGrammar, ExpressionsGiveTheirValues) {
  for (const PluralCase &c : kPluralCases) {
    Rule rule(Expression(c.expression));
    ASSERT_EQ(rule.status, PluralRuleStatus::kParsed) << c.expression;
    for (const auto &[n, value] : c.values) EXPECT_EQ(rule(n), value) << c.expression << " n=" << n;
  }
}

// A division by zero yields 0 and evaluation goes on: "5 % (n - 1) + 1" at n=1 is 0 + 1 = 1 with
// the flag set, and at n=3 it is 5 % 2 + 1 = 2 without it. An operand skipped by &&, || or ?: must
// not set the flag.
TEST(PluralGrammar, DivisionByZeroGivesZeroAndIsReported) {
  struct Case {
    const char *expression;
    std::uint64_t n, value;
    bool divided_by_zero;
  } cases[] = {
      {"n / 0", 5, 0, true},           {"n % 0", 5, 0, true},
      {"5 % (n - 1) + 1", 1, 1, true}, {"5 % (n - 1) + 1", 3, 2, false},
      {"n && 1 / 0", 0, 0, false},  // not evaluated
      {"n && 1 / 0", 1, 0, true},      {"n || 1 % 0", 1, 1, false},
      {"n ? 1 / 0 : 2", 0, 2, false},  {"n ? 1 / 0 : 2", 1, 0, true},
      {"n / 2", 5, 2, false},
  };
  for (const Case &c : cases) {
    Rule rule(Expression(c.expression));
    ASSERT_EQ(rule.status, PluralRuleStatus::kParsed) << c.expression;
    // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
    // fails in both directions.
    bool divided_by_zero = !c.divided_by_zero;
    EXPECT_EQ(EvaluatePluralRule(rule.rule, c.n, &divided_by_zero), c.value) << c.expression << " n=" << c.n;
    EXPECT_EQ(divided_by_zero, c.divided_by_zero) << c.expression << " n=" << c.n;
  }
}

// --- Reading the header value ------------------------------------------------------

struct HeaderCase {
  // A std::string and not a C string, because one case carries a NUL in the middle and needs its
  // length of 27 given.
  std::string text;
  std::uint32_t nplurals;
};

// The keys are found anywhere, even inside "xnplurals=", and in either order. Digits end at the
// first other character, so "16x" is 16. The expression ends at a semicolon, a line feed, a NUL or
// the end of the text: reading on past the line feed in "n%3\n+ 1" would give 3 for n=5.
TEST(PluralForms, ReadAsTheHeaderValueIsRead) {
  // Each gives nplurals and the expression n % 3.
  const HeaderCase cases[] = {
      {"nplurals=3; plural=n%3;", 3},
      {"Plural-Forms: nplurals=4; plural=n%3;\n", 4},
      {"plural=n%3; nplurals=5;", 5},
      {"nplurals=\t\n\v\f\r 3; plural=n%3", 3},
      {"nplurals=003; plural=n%3", 3},
      {"nplurals=16x; plural=n%3", 16},
      {"nplurals=3plural=n%3", 3},
      {"xnplurals=3; yplural=n%3", 3},
      {"nplurals=3; plural=n%3; plural=0;", 3},
      {"nplurals=3; plural=n%3\n+ 1", 3},
      {"nplurals=3; plural=n%3", 3},
      {std::string("nplurals=3; plural=n%3\0 + 1", 27), 3},
  };
  for (const HeaderCase &c : cases) {
    Rule rule(c.text);
    ASSERT_EQ(rule.status, PluralRuleStatus::kParsed) << c.text;
    EXPECT_EQ(rule.rule.nplurals, c.nplurals) << c.text;
    // The pair 5 and 6 tells n%3 from the default rule, which gives 1 for both.
    EXPECT_EQ(rule(5), 2u) << c.text;
    EXPECT_EQ(rule(6), 0u) << c.text;
  }
}

struct MalformedCase {
  std::string text;
  PluralRuleStatus status;
};

TEST(PluralForms, MalformedValuesGiveTheDefaultRule) {
  using S = PluralRuleStatus;
  // 18446744073709551617 is 2 to the 64th plus 1 and would wrap round to an acceptable 1 in 64
  // bits, so overflow has to be noticed while the digits are read. In the text of 23 bytes the NUL
  // ends the search, and the nplurals behind it is not seen.
  const MalformedCase cases[] = {
      {"", S::kNoNplurals},
      {"plural=n%3;", S::kNoNplurals},
      {"nplurals =3; plural=n%3;", S::kNoNplurals},
      {"NPLURALS=3; plural=n%3;", S::kNoNplurals},
      {std::string("plural=n%3;\0nplurals=3;", 23), S::kNoNplurals},
      {"nplurals=; plural=n%3", S::kBadNplurals},
      {"nplurals=x3; plural=n%3", S::kBadNplurals},
      {"nplurals=+3; plural=n%3", S::kBadNplurals},
      {"nplurals=0; plural=0;", S::kBadNplurals},
      {"nplurals=17; plural=n;", S::kBadNplurals},
      {"nplurals=18446744073709551617; plural=0;", S::kBadNplurals},
      {"nplurals=x; nplurals=3; plural=n%3", S::kBadNplurals},  // the first one counts
      {"nplurals=3;", S::kNoPlural},
      {"nplurals=3; plural =n%3", S::kNoPlural},
      {"nplurals=3; PLURAL=n%3", S::kNoPlural},
      {"xplural=z; nplurals=3; plural=n%3", S::kBadExpression},  // so does the first plural=
  };
  for (const MalformedCase &c : cases) {
    Rule rule(c.text);
    EXPECT_EQ(rule.status, c.status) << c.text;
    // A failed parse still leaves a usable rule: two forms, no block to free, form 0 for 1 and
    // form 1 for other numbers.
    EXPECT_EQ(rule.rule.nplurals, 2u) << c.text;
    EXPECT_EQ(rule.rule.block, nullptr) << c.text;
    EXPECT_EQ(rule(1), 0u) << c.text;
    EXPECT_EQ(rule(5), 1u) << c.text;
  }
}

TEST(PluralForms, ExpressionsOutsideTheGrammarAreMalformed) {
  // Two-character operators may not be split by a space, there is no unary plus or minus, and
  // numbers are decimal integers. A carriage return, vertical tab or form feed is an error here,
  // although the same bytes are skipped as blanks after "nplurals=".
  const char *expressions[] = {
      "",
      " ",
      "\t",
      "N",
      "x",
      "n +",
      "+n",
      "-n",
      "n n",
      "5 5",
      "(n)(n)",
      "n (n)",
      "()",
      "(n",
      "n)",
      "((n)",
      "(n))",
      "n ? 1",
      "n : 1",
      "1 ?: 2",
      "n ? : 2",
      "n ? 1 : 2 : 3",
      "(n ? 1) : 2",
      "n ? (1 : 2)",
      "n = 1",
      "n & 1",
      "n | 1",
      "n ! = 1",
      "n < = 1",
      "n = = 1",
      "!",
      "n !",
      "0x10",
      "n\r",
      "n\v",
      "n\f",
      "n \xC3\xA9",
      "1.5",
      "n,1",
      "n ** 2",
  };
  for (const char *e : expressions) {
    Rule rule(Expression(e));
    EXPECT_EQ(rule.status, PluralRuleStatus::kBadExpression) << '"' << e << '"';
    // The text said 16, so 2 shows that nothing of a malformed value is kept.
    EXPECT_EQ(rule.rule.nplurals, 2u) << e;
  }
}

TEST(PluralForms, TheDefaultRuleIsStatic) {
  PluralRule rule = DefaultPluralRule();
  EXPECT_EQ(rule.nplurals, 2u);
  EXPECT_EQ(rule.block, nullptr);
  EXPECT_EQ(EvaluatePluralRule(rule, 0), 1u);
  EXPECT_EQ(EvaluatePluralRule(rule, 1), 0u);
  EXPECT_EQ(EvaluatePluralRule(rule, kMaxN), 1u);
  // Releasing a rule without a block is allowed and leaves it usable, so callers need not ask
  // where a rule came from.
  ReleasePluralRule(rule);
  EXPECT_EQ(rule.nplurals, 2u);
}

TEST(PluralForms, AnIndexBeyondTheFormsSelectsFormZero) {
  Rule rule("nplurals=3; plural=n;");
  ASSERT_EQ(rule.status, PluralRuleStatus::kParsed);
  EXPECT_EQ(SelectPluralForm(rule.rule, 2, 3), 2u);
  EXPECT_EQ(SelectPluralForm(rule.rule, 3, 3), 0u);  // at nplurals
  EXPECT_EQ(SelectPluralForm(rule.rule, 2, 2), 0u);  // above the message's last form
  // The answer is 0 even for a message without forms, so the caller has to know that form 0
  // exists.
  EXPECT_EQ(SelectPluralForm(rule.rule, 1, 0), 0u);
  EXPECT_EQ(SelectPluralForm(rule.rule, 2, 16), 2u);  // forms beyond nplurals change nothing
  // 4294967297 cut down to 32 bits would be 1, a valid form, so the value must be compared before
  // it is narrowed.
  EXPECT_EQ(SelectPluralForm(rule.rule, 4294967296u + 1, 3), 0u);
  EXPECT_EQ(SelectPluralForm(rule.rule, kMaxN, 3), 0u);
}

TEST(PluralForms, SmallNumbersSelectAsTheExpressionDoes) {
  // Forms below kPluralCachedNumbers are looked up, the others evaluated.
  for (const char *text :
       {"nplurals=16; plural=n%16;", "nplurals=3; plural=n;", "nplurals=5; plural=(n - 254) % 7;",
        "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
        "(n%100<10 || n%100>=20) ? 1 : 2);"}) {
    Rule rule(text);
    ASSERT_EQ(rule.status, PluralRuleStatus::kParsed) << text;
    // Running to twice the bound covers the looked-up numbers, the evaluated ones and the step
    // between them.
    for (std::uint64_t n = 0; n < 2 * kPluralCachedNumbers; ++n) {
      std::uint64_t value = rule(n);
      for (std::uint32_t forms : {kPluralMaxForms, 3u, 1u}) {
        // Works out the answer from the evaluated value, independently of the lookup. For
        // "plural=n" with 3 forms, n=2 gives form 2 when 16 or 3 are offered and 0 when only 1 is;
        // n=3 gives 0 each time.
        std::uint32_t expected =
            value < rule.rule.nplurals && value < forms ? static_cast<std::uint32_t>(value) : 0;
        EXPECT_EQ(SelectPluralForm(rule.rule, n, forms), expected)
            << text << " n=" << n << " forms=" << forms;
      }
    }
  }
}

// --- Limits --------------------------------------------------------------------------

TEST(PluralLimits, NestingIsBoundedAt64) {
  // Parentheses, runs of !, middle operands of ?: and their mixtures.
  auto parens = [](std::size_t k) { return Repeat("(0+", k) + "n" + Repeat(")", k); };
  auto nots = [](std::size_t k) { return Repeat("!", k) + "n"; };
  // Nests in the middle operand: two levels read "n ? n ? 7 : 0 : 0". Any n but 0 arrives at the
  // 7.
  auto middles = [](std::size_t k) { return Repeat("n ? ", k) + "7" + Repeat(" : 0", k); };
  // Needs k of at least 32, since k - 32 is unsigned. The 32 parentheses are fixed and the rest of
  // the depth is made of "!", which shows that both draw on one limit.
  auto mixed = [](std::size_t k) { return Repeat("(", 32) + Repeat("!", k - 32) + "n" + Repeat(")", 32); };
  struct Case {
    // Each pair is one level apart. An even run of "!" turns 5 into 1 and leaves 0 as 0; in the
    // last row 63 of them plus one parenthesis make 64 levels, and the odd run turns 0 into 1.
    std::string at_limit, beyond;
    std::uint64_t n, value;
  } cases[] = {
      {parens(64), parens(65), 5, 5},
      {nots(64), nots(65), 5, 1},
      {middles(64), middles(65), 5, 7},
      {mixed(64), mixed(65), 0, 0},
      {"(" + nots(63) + ")", "(" + nots(64) + ")", 0, 1},
  };
  for (const Case &c : cases) {
    Rule ok(Expression(c.at_limit));
    ASSERT_EQ(ok.status, PluralRuleStatus::kParsed) << c.at_limit;
    EXPECT_EQ(ok(c.n), c.value) << c.at_limit;
    Rule deep(Expression(c.beyond));
    EXPECT_EQ(deep.status, PluralRuleStatus::kTooDeep) << c.beyond;
    EXPECT_EQ(deep.rule.nplurals, 2u);
  }
  // Closed groups free their depth.
  Rule siblings(Expression(Repeat(parens(64) + " + ", 100) + "n"));
  // If a closed group kept its depth, the second of the 100 would already be too deep. Each group
  // is worth n, so with the final n the sum is 101 at n=1.
  ASSERT_EQ(siblings.status, PluralRuleStatus::kParsed);
  EXPECT_EQ(siblings(1), 101u);
}

TEST(PluralLimits, TheDeepestStackOfPendingOperandsEvaluates) {
  // At each of the 65 levels, `==`, `<`, `+` and `*` wait with their left
  // operands on the stack.
  std::string e = Repeat("n==n<n+n*(", 64) + "n==n<n+n*n" + Repeat(")", 64);
  // A level is n == (n < (n + n*x)), with x the level inside it. For 0 it is 0 == 0, so 1. For 1
  // it is 1 == (1 < 2), so 1 at each level. For 2 the innermost is 2 == 1, so 0, and from there
  // each level is 2 == (2 < 2), again 0.
  Rule rule(Expression(e));
  ASSERT_EQ(rule.status, PluralRuleStatus::kParsed);
  EXPECT_EQ(rule(0), 1u);
  EXPECT_EQ(rule(1), 1u);
  EXPECT_EQ(rule(2), 0u);
}

TEST(PluralLimits, LongChainsAddNoDepth) {
  std::string ors = "n==0";
  std::string ands = "n!=0";
  std::string ternaries;
  std::string sum = "n";
  // Makes 5000 terms, or 4999 conditions in the ?: chain. The longest text, that chain, comes to
  // just under 49,000 bytes, so the size limit stays out of play; raising the count much further
  // would give kTooLong instead.
  for (int i = 1; i < 5000; ++i) {
    ors += "||n==" + std::to_string(i);
    ands += "&&n!=" + std::to_string(i);
    // The next condition goes into the last operand, which adds no depth, unlike the middle
    // operands of the nesting test.
    ternaries += "n==" + std::to_string(i) + "?" + std::to_string(i % 7) + ":";
    sum += "+n";
  }
  // The values in the chain run from 0 to 6, so 9 can only mean that no condition matched.
  ternaries += "9";
  Rule or_chain(Expression(ors)), and_chain(Expression(ands)), ternary_chain(Expression(ternaries)),
      sum_chain(Expression(sum));
  ASSERT_EQ(or_chain.status, PluralRuleStatus::kParsed);
  ASSERT_EQ(and_chain.status, PluralRuleStatus::kParsed);
  ASSERT_EQ(ternary_chain.status, PluralRuleStatus::kParsed);
  ASSERT_EQ(sum_chain.status, PluralRuleStatus::kParsed);
  // Takes the first and last links, one in the middle, and 5000, the first number past the end.
  for (std::uint64_t n : {0u, 1u, 2500u, 4999u, 5000u, 123456u}) {
    EXPECT_EQ(or_chain(n), n < 5000 ? 1u : 0u) << n;
    EXPECT_EQ(and_chain(n), n < 5000 ? 0u : 1u) << n;
    EXPECT_EQ(ternary_chain(n), n >= 1 && n < 5000 ? n % 7 : 9u) << n;
    EXPECT_EQ(sum_chain(n), 5000 * n) << n;
  }
}

TEST(PluralLimits, ExpressionsAreBoundedIn64KiB) {
  // Blanks behind the n count towards the limit too: this text fills it to the last byte, and the
  // one extra space below exceeds it.
  std::string longest = "n" + std::string(kPluralMaxExpressionBytes - 1, ' ');
  Rule ok(Expression(longest));
  EXPECT_EQ(ok.status, PluralRuleStatus::kParsed);
  Rule too_long(Expression(longest + " "));
  EXPECT_EQ(too_long.status, PluralRuleStatus::kTooLong);
  EXPECT_EQ(too_long.rule.nplurals, 2u);
  // Only the expression counts: the text around it may be of any size.
  Rule surrounded(std::string(100000, 'x') + Expression("n%3") + std::string(100000, 'y'));
  EXPECT_EQ(surrounded.status, PluralRuleStatus::kParsed);
}

// --- Memory ----------------------------------------------------------------------------

class PluralAllocationFailure : public ::testing::TestWithParam<FaultMode> {};

TEST_P(PluralAllocationFailure, EndsSoundly) {
  const std::string text =
      "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
      "2);";
  // The body runs under each failure that the sweep sets up and once without any, so it has to
  // accept both outcomes; FailureHappened tells which one it is in.
  std::size_t runs = SweepAllocationFailures(
      GetParam(),
      [&] {
        PluralRule rule;
        PluralRuleStatus status = ParsePluralForms(text.data(), text.size(), rule);
        if (FailureHappened()) {
          EXPECT_EQ(status, PluralRuleStatus::kOutOfMemory);
          EXPECT_EQ(rule.nplurals, 2u);
          // 21 separates the two rules: the default rule gives 1 for it, while the parsed one
          // gives 0, as 21%10 is 1 and 21%100 is not 11.
          EXPECT_EQ(EvaluatePluralRule(rule, 21), 1u);  // the default rule
        } else {
          EXPECT_EQ(status, PluralRuleStatus::kParsed);
          EXPECT_EQ(EvaluatePluralRule(rule, 21), 0u);
        }
        // Done on both paths, so that the check for live blocks after the run finds only real
        // leaks.
        ReleasePluralRule(rule);
      },
      [](long k) { EXPECT_EQ(LiveBlocks(), 0u) << "leak after failing allocation " << k; });
  // A rule takes a single allocation: one run in which it fails, and one in which nothing does.
  EXPECT_EQ(runs, 2u);  // one block per rule
}

INSTANTIATE_TEST_SUITE_P(Modes, PluralAllocationFailure, ::testing::ValuesIn(kFaultModes), FaultModeName());

TEST(PluralMemory, MalformedRulesAllocateNothing) {
  FailAllocation(-1);
  Rule rule(Expression("n +"));
  // "n +" goes wrong only after an operand and an operator have been read, so a count of 0 shows
  // that no block is taken before the whole expression is known to be sound.
  EXPECT_EQ(AllocationsMade(), 0u);
  EXPECT_EQ(rule.rule.block, nullptr);
}

}  // namespace
}  // namespace quorvin::testing
