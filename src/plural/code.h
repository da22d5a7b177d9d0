// The instructions of a plural rule's code, which the compiler writes
// (compile.h) and the evaluator runs (evaluate.h).
//
// The code runs on a stack of values; a binary operator pops its right
// operand (or, with kImmediate, takes it from `value`) and replaces its left
// one with the result. Every jump goes forward.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plural/rule.h"

namespace quorvin {

enum : std::uint32_t {
  kPushN,
  kPushConstant,  // value
  kNot,           // top = !top
  kBool,          // top = top != 0
  kAndJump,       // top == 0: keep it (the result) and jump; else pop
  kOrJump,        // top != 0: make it 1 (the result) and jump; else pop
  kJumpIfZero,    // pop; jump when it was 0
  kJump,
  kMul,
  kDiv,
  kMod,
  kAdd,
  kSub,
  kLess,
  kGreater,
  kLessEqual,
  kGreaterEqual,
  kEqual,
  kNotEqual,
  kImmediate = 0x100,  // with a binary operator: the right operand is `value`
};

// The evaluation stack: each of the kPluralMaxDepth + 1 levels of nesting
// holds at most four pending left operands (of `==`, `<`, `+` and `*`, the
// operators that keep theirs on the stack, in rising precedence), and the
// operand being computed adds one. The compiler refuses code that would need
// more.
inline constexpr std::size_t kPluralMaxValues = 4 * (kPluralMaxDepth + 1) + 1;

}  // namespace quorvin
