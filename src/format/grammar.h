// The grammar of positional specifiers and the kinds of argument that their
// conversions read. The library, the command-line tool and the C++ interface
// share this one table, so that a text means the same to all of them.
//
// A positional specifier is
//
//   %  [whitespace] [sign] digits  [any bytes]  :  conversion
//
// where the number is read as scanf's "%d" reads it (but fails above
// 2147483647 instead of being undefined) and must be at least 1, and the
// conversion is, in this order and with nothing else between:
//
//   flags      any number of "-+ #0"
//   width      decimal digits (at most 65535) or one '*'
//   precision  '.' followed by decimal digits (at most 65535), by '*' or by nothing
//   prefix     a size prefix that, with the conversion character, forms a
//              row of kConversionRules
//   character  one of "diouxXeEfgGcCsSnp"
//
// A star reads an int argument before the argument of the conversion itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvin {

// What a conversion reads from the caller's arguments. Kinds are compared by
// name, never by size on the build at hand: int and long differ even where
// both have 32 bits, so a text is valid on every build or on none.
enum class ArgumentKind : std::uint8_t {
  kInt,
  kLong,
  kLongLong,
  kIntmax,
  kSize,
  kPtrdiff,
  kWint,
  kNarrowString,
  kWideString,
  kDouble,
  kLongDouble,
  kPointer,
  kIntCount,  // %n: a pointer to the integer that receives the count
  kSignedCharCount,
  kShortCount,
  kLongCount,
  kLongLongCount,
  kIntmaxCount,
  kSizeCount,
  kPtrdiffCount,
};

// A size prefix with the conversion characters it combines with, what they
// read, and the prefix that the C library is handed in its place (the
// Windows spellings I32 and I64 become none and ll on every build).
struct ConversionRule {
  std::string_view characters;
  std::string_view prefix;
  std::string_view library_prefix;
  ArgumentKind kind;
};

inline constexpr std::string_view kConversionCharacters = "diouxXeEfgGcCsSnp";
inline constexpr std::string_view kFlagCharacters = "-+ #0";
inline constexpr std::uint32_t kMaxWidthOrPrecision = 65535;

inline constexpr ConversionRule kConversionRules[] = {
    {"diouxX", "", "", ArgumentKind::kInt},
    {"diouxX", "hh", "hh", ArgumentKind::kInt},
    {"diouxX", "h", "h", ArgumentKind::kInt},
    {"diouxX", "I32", "", ArgumentKind::kInt},
    {"diouxX", "l", "l", ArgumentKind::kLong},
    {"diouxX", "ll", "ll", ArgumentKind::kLongLong},
    {"diouxX", "I64", "ll", ArgumentKind::kLongLong},
    {"diouxX", "j", "j", ArgumentKind::kIntmax},
    {"diouxX", "z", "z", ArgumentKind::kSize},
    {"diouxX", "t", "t", ArgumentKind::kPtrdiff},
    {"c", "", "", ArgumentKind::kInt},
    {"c", "l", "l", ArgumentKind::kWint},
    {"C", "", "", ArgumentKind::kWint},
    {"s", "", "", ArgumentKind::kNarrowString},
    {"s", "l", "l", ArgumentKind::kWideString},
    {"S", "", "", ArgumentKind::kWideString},
    {"eEfgG", "", "", ArgumentKind::kDouble},
    {"eEfgG", "l", "l", ArgumentKind::kDouble},
    {"eEfgG", "L", "L", ArgumentKind::kLongDouble},
    {"p", "", "", ArgumentKind::kPointer},
    {"n", "", "", ArgumentKind::kIntCount},
    {"n", "hh", "hh", ArgumentKind::kSignedCharCount},
    {"n", "h", "h", ArgumentKind::kShortCount},
    {"n", "l", "l", ArgumentKind::kLongCount},
    {"n", "ll", "ll", ArgumentKind::kLongLongCount},
    {"n", "j", "j", ArgumentKind::kIntmaxCount},
    {"n", "z", "z", ArgumentKind::kSizeCount},
    {"n", "t", "t", ArgumentKind::kPtrdiffCount},
};

// The kind's name as C spells the type it reads ("int", "wide string",
// "pointer to short", ...).
std::string_view KindName(ArgumentKind kind);

// The conversion of one specifier: the bytes after its colon through its
// conversion character.
struct Conversion {
  const char *text;            // the first byte after the colon
  std::size_t layout_length;   // flags, width and precision: handed on as written
  std::size_t length;          // through the conversion character
  const ConversionRule *rule;  // size prefix and conversion character
  char character;              // the conversion character
  std::uint8_t stars;          // star widths and precisions: 0, 1 or 2
};

inline ArgumentKind KindOf(const Conversion &c) { return c.rule->kind; }

// The conversion string that the C library is handed: '%', the layout, the
// library's prefix and the conversion character.
std::size_t LibraryConversionLength(const Conversion &c);
// Writes it (LibraryConversionLength bytes, no NUL); returns the end.
char *WriteLibraryConversion(const Conversion &c, char *out);

// One positional specifier, from its percent sign through its conversion.
struct Specifier {
  std::int32_t number;
  const char *colon;  // the specifier's place in the skeleton ends here
  Conversion conversion;
  const char *end;    // the byte after the conversion character
};

// Reads the argument number that follows a percent sign, as scanf's "%d"
// would. False when there is no number, or it is below 1 or above
// 2147483647; otherwise `*end` is the byte after its digits.
bool ParseArgumentNumber(const char *text, std::int32_t &number, const char **end);

// Reads a conversion starting right after a colon. False when the bytes do
// not follow the grammar.
bool ParseConversion(const char *text, Conversion &conversion);

// Reads the specifier whose percent sign is at `percent` (which is not the
// first of a "%%" pair). False when it is malformed.
bool ParseSpecifier(const char *percent, Specifier &specifier);

}  // namespace quorvin
