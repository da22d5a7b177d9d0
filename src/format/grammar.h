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
#include <iterator>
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
  ArgumentKind kind;           // the rule's, kept at hand for comparisons
};

inline ArgumentKind KindOf(const Conversion &c) { return c.kind; }

// The conversion string that the C library is handed: '%', the layout, the
// library's prefix and the conversion character.
inline std::size_t LibraryConversionLength(const Conversion &c) {
  return 1 + c.layout_length + c.rule->library_prefix.size() + 1;
}

// Writes it (LibraryConversionLength bytes, no NUL); returns the end. A few
// bytes each: byte copies, not library calls.
inline char *WriteLibraryConversion(const Conversion &c, char *out) {
  *out++ = '%';
  for (std::size_t i = 0; i < c.layout_length; ++i) *out++ = c.text[i];
  for (char b : c.rule->library_prefix) *out++ = b;
  *out++ = c.character;
  return out;
}

// Reads the argument number that follows a percent sign, as scanf's "%d"
// would. False when there is no number, or it is below 1 or above
// 2147483647; otherwise `*end` is the byte after its digits.
bool ParseArgumentNumber(const char *text, std::int32_t &number, const char **end);

// Reads a conversion starting right after a colon. False when the bytes do
// not follow the grammar.
bool ParseConversion(const char *text, Conversion &conversion);

// Reads the specifier whose percent sign is at `percent` (which is not the
// first of a "%%" pair). Returns the byte after its conversion character and
// sets `*colon` to its colon, where its place in the skeleton ends; null when
// it is malformed.
const char *ParseSpecifierInFull(const char *percent, std::int32_t &number, Conversion &conversion,
                                 const char **colon);

// Lookups derived from kConversionRules at compile time, so that reading a
// conversion costs a few table reads: the bytes of a set, the distinct size
// prefixes, and for each prefix and byte the rule that they form. They are
// here, not in grammar.cpp, for the inline reading of the usual specifier.
struct ByteSet {
  bool has[256];
  constexpr bool operator()(char c) const { return has[static_cast<unsigned char>(c)]; }
};

constexpr ByteSet MakeByteSet(std::string_view bytes) {
  ByteSet set{};
  for (char c : bytes) set.has[static_cast<unsigned char>(c)] = true;
  return set;
}

inline constexpr std::size_t kMaxPrefixes = 16;
inline constexpr std::uint8_t kNoRule = 0xFF;
static_assert(std::size(kConversionRules) < kNoRule);

struct RuleIndex {
  std::string_view prefixes[kMaxPrefixes];  // the empty prefix first
  std::size_t prefix_count;
  std::uint8_t rule[kMaxPrefixes][256];     // kNoRule where the pair is not in the grammar
};

constexpr std::size_t AddPrefix(RuleIndex &index, std::string_view prefix) {
  for (std::size_t i = 0; i < index.prefix_count; ++i) {
    if (index.prefixes[i] == prefix) return i;
  }
  index.prefixes[index.prefix_count] = prefix;
  for (std::uint8_t &r : index.rule[index.prefix_count]) r = kNoRule;
  return index.prefix_count++;
}

constexpr RuleIndex MakeRuleIndex() {
  RuleIndex index{};
  AddPrefix(index, "");
  for (std::size_t r = 0; r < std::size(kConversionRules); ++r) {
    const std::size_t p = AddPrefix(index, kConversionRules[r].prefix);
    for (char c : kConversionRules[r].characters) {
      index.rule[p][static_cast<unsigned char>(c)] = static_cast<std::uint8_t>(r);
    }
  }
  return index;
}

inline constexpr ByteSet kFlags = MakeByteSet(kFlagCharacters);
inline constexpr RuleIndex kRuleIndex = MakeRuleIndex();

// ParseSpecifierInFull, with the usual specifier (a digit from 1 to 9, the
// colon and a conversion character alone) read inline.
inline const char *ParseSpecifier(const char *percent, std::int32_t &number, Conversion &conversion,
                                  const char **colon) {
  const char digit = percent[1];
  if (digit >= '1' && digit <= '9' && percent[2] == ':') {
    const std::uint8_t r = kRuleIndex.rule[0][static_cast<unsigned char>(percent[3])];
    if (r != kNoRule) {
      number = digit - '0';
      conversion = {percent + 3, 0, 1, &kConversionRules[r], percent[3], 0, kConversionRules[r].kind};
      *colon = percent + 2;
      return percent + 4;
    }
  }
  return ParseSpecifierInFull(percent, number, conversion, colon);
}

}  // namespace quorvin
