/*
 * Runs a compiled plural rule for a number n and picks the index of the plural form.
 * SelectPluralForm reads the rule's table for small n; otherwise EvaluatePluralRule runs the code
 * on a local stack, and PluralFormOf turns the value into a form. The stack is never checked here:
 * its size relies on the compiler's limit.
 */
#include "plural/evaluate.h"

#include <cstddef>

#include "plural/code.h"

namespace quorvin {
namespace {

// Division of 64-bit values, by 32-bit instructions when both fit: much
// faster on 32-bit builds, and on many 64-bit machines.
std::uint64_t Quotient(std::uint64_t a, std::uint64_t b) {
  // The OR has a zero upper half only when both operands fit in 32 bits.
  if (((a | b) >> 32) == 0) return static_cast<std::uint32_t>(a) / static_cast<std::uint32_t>(b);
  return a / b;
}
std::uint64_t Remainder(std::uint64_t a, std::uint64_t b) {
  if (((a | b) >> 32) == 0) return static_cast<std::uint32_t>(a) % static_cast<std::uint32_t>(b);
  return a % b;
}

// A binary operator on a (the left operand, replaced by the result) and b.
void Apply(std::uint32_t op, std::uint64_t &a, std::uint64_t b, bool &by_zero) {
  switch (op) {
    case kMul: a *= b; break;
    case kDiv:
      // A zero divisor gives 0 and evaluation goes on; the flag stays set to the end.
      if (b == 0) by_zero = true;
      a = b == 0 ? 0 : Quotient(a, b);
      break;
    case kMod:
      if (b == 0) by_zero = true;
      a = b == 0 ? 0 : Remainder(a, b);
      break;
    case kAdd: a += b; break;
    // Unsigned, so it wraps: with n = 1, n - 2 is 2^64 - 1.
    case kSub: a -= b; break;
    case kLess: a = a < b; break;
    case kGreater: a = a > b; break;
    case kLessEqual: a = a <= b; break;
    case kGreaterEqual: a = a >= b; break;
    case kEqual: a = a == b; break;
    case kNotEqual: a = a != b; break;
    default: break;
  }
}

}  // namespace

std::uint64_t EvaluatePluralRule(const PluralRule &rule, std::uint64_t n, bool *divided_by_zero) {
  std::uint64_t stack[kPluralMaxValues];
  std::size_t sp = 0;
  bool by_zero = false;
  const PluralOp *code = rule.code;
  for (std::uint32_t pc = 0; pc < rule.length;) {
    const PluralOp &op = code[pc++];
    switch (op.code) {
      case kPushN: stack[sp++] = n; continue;
      case kPushConstant: stack[sp++] = op.value; continue;
      case kNot: stack[sp - 1] = stack[sp - 1] == 0; continue;
      case kBool: stack[sp - 1] = stack[sp - 1] != 0; continue;
      case kAndJump:
        if (stack[sp - 1] == 0) {
          pc = op.target;
        } else {
          --sp;
        }
        continue;
      case kOrJump:
        if (stack[sp - 1] != 0) {
          // The jump skips the right operand's kBool, so 5 || x must become 1 here.
          stack[sp - 1] = 1;
          pc = op.target;
        } else {
          --sp;
        }
        continue;
      case kJumpIfZero:
        if (stack[--sp] == 0) pc = op.target;
        continue;
      case kJump: pc = op.target; continue;
      default: break;
    }
    // An immediate leaves only the left operand on the stack: for n % 10 with n = 23, 23 becomes
    // 3.
    const std::uint64_t b = (op.code & kImmediate) ? op.value : stack[--sp];
    Apply(op.code & ~kImmediate, stack[sp - 1], b, by_zero);
  }
  if (divided_by_zero) *divided_by_zero = by_zero;
  return sp > 0 ? stack[0] : 0;
}

std::uint32_t SelectPluralForm(const PluralRule &rule, std::uint64_t n, std::uint32_t forms) {
  std::uint32_t form = n < kPluralCachedNumbers && rule.forms
                           ? rule.forms[n]
                           : PluralFormOf(EvaluatePluralRule(rule, n), rule.nplurals);
  // An index past the available forms falls back to 0: form 2 of 2 gives 0.
  return form < forms ? form : 0;
}

}  // namespace quorvin
