// Plural-rule expressions that pin the grammar's corners (precedence,
// associativity, `?:` grouping right to left, short-circuits, unsigned
// wrap-around, constants beyond 64 bits), each with numbers and the value
// the expression gives for them. The unit tests check these values; the
// check against the C library's own plural forms runs the same expressions.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace quorvin::testing {

struct PluralCase {
  const char *expression;
  std::initializer_list<std::pair<std::uint64_t, std::uint64_t>> values;  // {n, value}
};

inline constexpr std::uint64_t kMaxN = 18446744073709551615u;

inline const PluralCase kPluralCases[] = {
    // Precedence, tightest first: ! * / % + - < > <= >= == != && || ?:
    {"1 + 2 * n", {{1, 3}, {4, 9}}},
    {"(1 + 2) * n", {{4, 12}}},
    {"!n + 1", {{0, 2}, {1, 1}, {7, 1}}},
    {"!1 == 0", {{0, 1}}},
    {"!(n - 1)", {{0, 0}, {1, 1}, {2, 0}}},
    {"!!n", {{0, 0}, {1, 1}, {9, 1}}},
    {"1 + n == 2", {{0, 0}, {1, 1}}},
    {"n * 2 == 4 - 2", {{0, 0}, {1, 1}, {2, 0}}},
    {"n != 1 < 2", {{0, 1}, {1, 0}, {2, 1}}},
    {"n % 3 < 2 != 1", {{0, 0}, {1, 0}, {2, 1}, {5, 1}}},
    {"n && 0 || 1", {{0, 1}, {1, 1}}},
    {"0 || n && 0", {{0, 0}, {1, 0}}},
    {"n || 0 ? 5 : 4", {{0, 4}, {1, 5}}},
    {"1 ? 2 : 3 || 0", {{0, 2}}},
    {"0 ? 2 : 0 || 3", {{0, 1}}},
    {"n + 1 ? 4 : 5", {{0, 4}, {kMaxN, 5}}},
    // Associativity: left to right, but ?: right to left.
    {"n - 1 - 1", {{3, 1}, {5, 3}}},
    {"12 / n / 2", {{2, 3}, {3, 2}}},
    {"100 % n % 7", {{30, 3}}},
    {"n / 2 * 2", {{3, 2}, {4, 4}}},
    {"2 == 2 == 1", {{0, 1}}},
    {"3 > 2 > 1", {{0, 0}}},
    {"n < 3 == 1", {{1, 1}, {4, 0}}},
    {"n ? 1 : 2 ? 3 : 4", {{0, 3}, {1, 1}}},
    {"n ? 2 : 3 ? 4 : 5", {{0, 4}, {1, 2}}},
    {"n ? n - 1 ? 2 : 3 : 4", {{0, 4}, {1, 3}, {2, 2}}},
    {"n?n?1:2:3", {{0, 3}, {1, 1}}},
    {"n == 0 ? 10 : n == 1 ? 11 : n == 2 ? 12 : n == 3 ? 13 : 14",
     {{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}}},
    // Logical operators and comparisons give 0 or 1; ?: gives its operand.
    {"n && 5", {{0, 0}, {3, 1}}},
    {"n || 0", {{0, 0}, {3, 1}}},
    {"n >= 2", {{1, 0}, {2, 1}, {3, 1}}},
    {"n <= 2", {{2, 1}, {3, 0}}},
    {"n > 2 ? 3 : 4", {{2, 4}, {3, 3}}},
    {"n == 1 ? 1 : n", {{0, 0}, {1, 1}, {7, 7}, {kMaxN, kMaxN}}},
    // Unsigned 64-bit arithmetic wraps around.
    {"n - 2 > 5", {{0, 1}, {1, 1}, {2, 0}, {7, 0}, {8, 1}}},
    {"n - 1", {{0, kMaxN}, {1, 0}}},
    {"(n + 18446744073709551615) % 6", {{0, 3}, {1, 0}, {2, 1}}},
    {"n * 4294967296 * 4294967296 + 3", {{1, 3}, {2, 3}}},
    {"n * 4294967296 / 4294967296", {{5, 5}, {4294967297u, 1}}},
    // Constants are decimal and taken modulo 2^64.
    {"010 % 7", {{0, 3}}},
    {"18446744073709551615 % 10", {{0, 5}}},
    {"18446744073709551616 % 10", {{0, 0}}},
    {"18446744073709551620 % 10", {{0, 4}}},
    {"99999999999999999999999 % 10", {{0, 3}}},
    // A constant that ends an operand of ?: or && is not the right operand
    // of the operator after it.
    {"(n ? 5 : 3) * 2", {{0, 6}, {1, 10}}},
    {"n * (n ? 5 : 3)", {{0, 0}, {2, 10}}},
    {"(n && 3) + 3", {{0, 3}, {1, 4}}},
    {"n ? 7 : 3 + 1", {{0, 4}, {1, 7}}},
    {"(n ? 7 : 3) + (n ? 1 : 2)", {{0, 5}, {1, 8}}},
    // Blanks between tokens, none needed.
    {"\t n\t%\t3 ", {{5, 2}}},
    {"(n%10==1&&n%100!=11?0:n%10>=2&&n%10<=4&&(n%100<10||n%100>=20)?1:2)",
     {{1, 0}, {3, 1}, {11, 2}, {25, 2}}},
};

}  // namespace quorvin::testing
