// Compiling a plural expression (rule.h) into the postfix code of code.h.
//
// The grammar, loosest binding first, as in C; spaces and tabs may stand
// between any two tokens, and the expression ends where rule.h says:
//
//   Start = Expr <end>
//   Expr  = Or | Or '?' Expr ':' Expr
//   Or    = And | Or '||' And
//   And   = Eq | And '&&' Eq
//   Eq    = Rel | Eq '==' Rel | Eq '!=' Rel
//   Rel   = Add | Rel '<' Add | Rel '>' Add | Rel '<=' Add | Rel '>=' Add
//   Add   = Mul | Add '+' Mul | Add '-' Mul
//   Mul   = Prim | Mul '*' Prim | Mul '/' Prim | Mul '%' Prim
//   Prim  = '(' Expr ')' | '!' Prim | decimal | 'n'
//
// The compiler reads it without recursion, by operator precedence over a
// bounded stack of pending operators, in two alternating steps: an operand
// (Prim: its prefixes '(' and '!', then 'n' or a decimal), and what follows
// an operand (the ')' that close groups, then one operator, or the end). An
// operator waits on the stack until one that binds less tightly, a closing
// ')' or ':' or the end comes; it is then written after its operands.
//
//   code for a && b    a; AndJump L; b; Bool; L:
//   code for a || b    a; OrJump L; b; Bool; L:
//   code for c ? x : y c; JumpIfZero E; x; Jump L; E: y; L:
//   code for a + 3     a; Add #3        (a constant right operand is immediate)
//
// In a chain `a ? x : b ? y : z` every jump past an else part lands at the
// chain's end, so the chain adds no depth.
#pragma once

#include <cstdint>

#include "plural/rule.h"

namespace quorvin {

// Compiles the expression [begin, end) into `code` and sets `length` to the
// number of instructions. With null `code` it only counts them: callers run
// it twice, first to size the code's memory, then into that memory, and
// both runs take the same decisions. kParsed, kBadExpression or kTooDeep.
PluralRuleStatus CompilePluralExpression(const char *begin, const char *end, PluralOp *code,
                                         std::uint32_t &length);

}  // namespace quorvin
