/*
 * Reads a Plural-Forms text into a rule that owns at most one block of memory. ParsePluralForms
 * finds the form count, then the expression, and hands both to Compile, which sizes the code,
 * writes it, and runs it to fill the table of small numbers. The caller's rule stays the static
 * default until all of that has succeeded. ReleasePluralRule gives the block back and restores the
 * default.
 */
#include "plural/rule.h"

#include <array>
#include <string_view>

#include "base/alloc.h"
#include "plural/code.h"
#include "plural/compile.h"
#include "plural/evaluate.h"

namespace quorvin {
namespace {

// Pushes n, then compares it with the immediate 1: n = 1 gives 0, any other number gives 1.
constexpr PluralOp kDefaultCode[] = {
    {0, kPushN, 0},
    {1, kNotEqual | kImmediate, 0},
};
constexpr std::array<std::uint8_t, kPluralCachedNumbers> kDefaultForms = [] {
  std::array<std::uint8_t, kPluralCachedNumbers> forms{};
  for (std::uint32_t n = 0; n < kPluralCachedNumbers; ++n) forms[n] = n != 1;
  return forms;
}();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Writes `nplurals` only on kParsed. A sign counts as no number, so "nplurals=-2" is kBadNplurals.
PluralRuleStatus ReadNplurals(std::string_view text, std::uint32_t &nplurals) {
  std::size_t at = text.find("nplurals=");
  if (at == std::string_view::npos) return PluralRuleStatus::kNoNplurals;
  at += 9;
  while (at < text.size() && IsSpace(text[at])) ++at;
  if (at == text.size() || !IsDigit(text[at])) return PluralRuleStatus::kBadNplurals;
  std::uint32_t value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
    // Checked at each digit, so the value is at most 16 before the next multiplication and a long
    // run of digits cannot wrap back into range.
    if (value > kPluralMaxForms) return PluralRuleStatus::kBadNplurals;
  }
  if (value == 0) return PluralRuleStatus::kBadNplurals;
  nplurals = value;
  return PluralRuleStatus::kParsed;
}

// The expression after the first "plural=", to its first ';' or line feed.
bool FindExpression(std::string_view text, std::string_view &expression) {
  // "nplurals=" cannot match here, because its 's' stands before the '='; the two fields may
  // therefore come in either order.
  const std::size_t at = text.find("plural=");
  if (at == std::string_view::npos) return false;
  // (No substr: it may throw, and the library has no exceptions.)
  expression = std::string_view(text.data() + at + 7, text.size() - at - 7);
  const std::size_t stop = expression.find_first_of(";\n");
  if (stop != std::string_view::npos) expression.remove_suffix(expression.size() - stop);
  return true;
}

// Compiles the expression into one block of seam memory, the code and then
// the forms of the small numbers.
PluralRuleStatus Compile(std::string_view expression, std::uint32_t nplurals, PluralRule &rule) {
  const char *begin = expression.data();
  const char *end = begin + expression.size();
  std::uint32_t count = 0;
  // With null for the code this pass only checks the expression and counts its instructions; the
  // second pass writes them into a block of exactly that size.
  const PluralRuleStatus status = CompilePluralExpression(begin, end, nullptr, count);
  if (status != PluralRuleStatus::kParsed) return status;
  // The code comes first because PluralOp needs the block's alignment, while the forms are bytes
  // and can start anywhere.
  void *block = Allocate(count * sizeof(PluralOp) + kPluralCachedNumbers);
  if (!block) return PluralRuleStatus::kOutOfMemory;
  auto *code = static_cast<PluralOp *>(block);
  auto *forms = reinterpret_cast<std::uint8_t *>(code + count);
  (void)CompilePluralExpression(begin, end, code, count);
  PluralRule parsed{code, nullptr, block, count, nplurals};
  for (std::uint32_t n = 0; n < kPluralCachedNumbers; ++n) {
    // Runs the code directly, since the table that SelectPluralForm looks up is still being
    // filled. A form is below nplurals, at most 16, so it fits a byte.
    forms[n] = static_cast<std::uint8_t>(PluralFormOf(EvaluatePluralRule(parsed, n), nplurals));
  }
  parsed.forms = forms;
  rule = parsed;
  return PluralRuleStatus::kParsed;
}

}  // namespace

PluralRule DefaultPluralRule() {
  return PluralRule{kDefaultCode, kDefaultForms.data(), nullptr, sizeof kDefaultCode / sizeof kDefaultCode[0],
                    2};
}

PluralRuleStatus ParsePluralForms(const char *text, std::size_t length, PluralRule &rule) {
  // Set first, so that each early return below leaves the default rule.
  rule = DefaultPluralRule();
  std::string_view all(text, length);
  const std::size_t nul = all.find('\0');
  if (nul != std::string_view::npos) all.remove_suffix(all.size() - nul);

  std::uint32_t nplurals = 0;
  const PluralRuleStatus status = ReadNplurals(all, nplurals);
  if (status != PluralRuleStatus::kParsed) return status;
  std::string_view expression;
  if (!FindExpression(all, expression)) return PluralRuleStatus::kNoPlural;
  if (expression.size() > kPluralMaxExpressionBytes) return PluralRuleStatus::kTooLong;
  return Compile(expression, nplurals, rule);
}

void ReleasePluralRule(PluralRule &rule) {
  Release(rule.block);
  // Drops the pointers into the released block, leaving `block` null.
  rule = DefaultPluralRule();
}

}  // namespace quorvin
