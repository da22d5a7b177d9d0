/*
 * Turns the text between `at` and `end` into tokens, one per call of Next, with no copy and no
 * allocation. Next skips blanks, picks the token from one or two bytes, and leaves a number's
 * value or an operator's code and precedence in the fields, where they hold until a later token
 * overwrites them.
 */
#include "plural/lexer.h"

#include "plural/code.h"

namespace quorvin {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Token Lexer::Binary(std::uint32_t code, std::uint8_t prec, int bytes) {
  op = code;
  precedence = prec;
  at += bytes;
  return Token::kBinary;
}

// Called with `at` on a digit. Unsigned arithmetic wraps, so 18446744073709551616 reads as 0
// rather than failing.
Token Lexer::Number() {
  number = 0;
  while (at < end && IsDigit(*at)) number = number * 10 + static_cast<std::uint64_t>(*at++ - '0');
  return Token::kNumber;
}

Token Lexer::Next() {
  while (at < end && IsBlank(*at)) ++at;
  if (at == end) return Token::kEnd;
  const char c = *at;
  // A NUL stands in for the byte past the end, so a final `<` reads as kLess without touching
  // `*end`.
  const char d = at + 1 < end ? at[1] : '\0';
  if (IsDigit(c)) return Number();
  switch (c) {
    case 'n': ++at; return Token::kN;
    case '(': ++at; return Token::kOpen;
    case ')': ++at; return Token::kClose;
    case '?': ++at; return Token::kQuestion;
    case ':': ++at; return Token::kColon;
    case '*': return Binary(kMul, kPrecMultiplicative, 1);
    case '/': return Binary(kDiv, kPrecMultiplicative, 1);
    case '%': return Binary(kMod, kPrecMultiplicative, 1);
    case '+': return Binary(kAdd, kPrecAdditive, 1);
    case '-': return Binary(kSub, kPrecAdditive, 1);
    case '<': return d == '=' ? Binary(kLessEqual, kPrecRelation, 2) : Binary(kLess, kPrecRelation, 1);
    case '>': return d == '=' ? Binary(kGreaterEqual, kPrecRelation, 2) : Binary(kGreater, kPrecRelation, 1);
    // kError leaves `at` on the offending byte, so calling again gives kError again.
    case '=': return d == '=' ? Binary(kEqual, kPrecEquality, 2) : Token::kError;
    case '!':
      if (d == '=') return Binary(kNotEqual, kPrecEquality, 2);
      ++at;
      return Token::kNot;
    case '&':
      if (d != '&') return Token::kError;
      at += 2;
      return Token::kAnd;
    case '|':
      if (d != '|') return Token::kError;
      at += 2;
      return Token::kOr;
    default: return Token::kError;
  }
}

}  // namespace quorvin
