// The tokens of a plural expression (rule.h), one at a time. Spaces and tabs
// between tokens are skipped; any other byte that starts no token is an
// error.
#pragma once

#include <cstdint>

namespace quorvin {

enum class Token {
  kEnd,
  kError,
  kN,
  kNumber,  // `number`
  kOpen,
  kClose,
  kNot,
  kBinary,  // `op` (code.h) and `precedence`
  kAnd,
  kOr,
  kQuestion,
  kColon,
};

// Binary precedences, loosest first.
inline constexpr std::uint8_t kPrecOr = 1, kPrecAnd = 2, kPrecEquality = 3, kPrecRelation = 4,
                              kPrecAdditive = 5, kPrecMultiplicative = 6;

struct Lexer {
  const char *at;
  const char *end;
  std::uint64_t number = 0;  // a kNumber's value, modulo 2^64
  std::uint32_t op = 0;
  std::uint8_t precedence = 0;

  // Reads the next token.
  Token Next();

 private:
  Token Binary(std::uint32_t code, std::uint8_t prec, int bytes);
  Token Number();
};

}  // namespace quorvin
