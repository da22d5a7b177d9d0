// The plural rule of a table: which of a message's plural forms a number
// selects. Its text is the value of a catalogue's Plural-Forms header,
//
//   nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);
//
// read once into postfix code (compile.h) that SelectPluralForm runs for each
// lookup (evaluate.h), along with the forms of the numbers below
// kPluralCachedNumbers, which it only looks up.
//
// Reading. The first "nplurals=" of the text (written so: lower case, no
// space before '=') is followed by optional white space (space, \t, \n, \v,
// \f, \r) and a decimal number from 1 to kPluralMaxForms. The first "plural="
// of the text is followed by the expression, which ends at the first ';' or
// line feed or at the end of the text. The two may stand in either order and
// whatever surrounds them is ignored, so a whole header line reads as its
// value. The text ends at its first NUL, if it has one.
//
// The expression (its grammar is in compile.h): the variable `n`, decimal
// constants (taken modulo 2^64), `( )`, `!`, `* / %`, `+ -`, `< > <= >=`,
// `== !=`, `&&`, `||` and `? :`, with C's precedence and associativity (`?:`
// groups right to left), spaces and tabs between tokens and nothing else.
// Arithmetic is unsigned and 64 bits wide on every build; comparisons and
// logical operators give 0 or 1; `&&`, `||` and `?:` evaluate only the
// operand they need; division or remainder by zero gives 0.
//
// Limits, so that neither reading nor evaluating a rule can exhaust the
// stack or run long: an expression nested more than kPluralMaxDepth deep is
// malformed, where each open parenthesis, each `!` and each middle operand of
// `? :` around a point counts one (so 64 nested parenthesised subexpressions
// `(0+(0+...n...))` are accepted and 65 are not, and a run of `!` counts as
// its length); chains of `||`, `&&` and `? :` in their else part, however
// long, add no depth. An expression longer than kPluralMaxExpressionBytes
// bytes is malformed. Its code takes at most one instruction per byte of the
// expression, in one block of seam memory with the forms of the small
// numbers; evaluating it allocates nothing and runs each instruction at most
// once (every jump goes forward).
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvin {

inline constexpr std::uint32_t kPluralMaxForms = 16;
inline constexpr std::size_t kPluralMaxDepth = 64;
inline constexpr std::size_t kPluralMaxExpressionBytes = 65536;
inline constexpr std::uint32_t kPluralCachedNumbers = 256;

// One instruction of a rule's code (code.h lists them).
struct PluralOp {
  std::uint64_t value;   // a constant: pushed, or the right operand of a binary operator
  std::uint32_t code;    // what the instruction does
  std::uint32_t target;  // where a jump goes: an index in the code
};

struct PluralRule {
  const PluralOp *code;       // `length` instructions
  const std::uint8_t *forms;  // the form of each n below kPluralCachedNumbers
                              // (0 where the value is at or above nplurals)
  void *block;                // the seam memory holding both; null when they are static
  std::uint32_t length;
  std::uint32_t nplurals;  // 1 to kPluralMaxForms
};

enum class PluralRuleStatus {
  kParsed,
  kNoNplurals,     // no "nplurals=" in the text
  kBadNplurals,    // no number after it, or one outside 1 to kPluralMaxForms
  kNoPlural,       // no "plural=" in the text
  kBadExpression,  // the expression does not follow the grammar
  kTooDeep,        // nested more than kPluralMaxDepth deep
  kTooLong,        // longer than kPluralMaxExpressionBytes
  kOutOfMemory,
};

// `nplurals=2; plural=(n != 1);`, static: it holds no memory.
PluralRule DefaultPluralRule();

// Reads text[0, length) as above into `rule`, which is overwritten (not
// released). On any status but kParsed, `rule` is the default rule.
PluralRuleStatus ParsePluralForms(const char *text, std::size_t length, PluralRule &rule);

// Releases the rule's memory and makes it the default rule.
void ReleasePluralRule(PluralRule &rule);

}  // namespace quorvin
