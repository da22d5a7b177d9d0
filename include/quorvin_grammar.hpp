// quorvin_grammar.hpp - the grammar of positional specifiers and the kinds of
// argument that their conversions read, as one constexpr table. The library,
// the command-line tool and the C++ interface (quorvin.hpp) share it, so that
// a text means the same to all of them. Header-only; needs no library.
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
// "%%" is a literal percent sign; every other '%' begins a specifier. When a
// text gives one number several conversions, the last one reads the argument.
//
// A specifier that breaks the grammar is malformed, for one reason of
// Malformed: the reading stops at the first rule broken. Its place is given
// as the column of its '%', counting the bytes of the text from 1 (the '%' of
// "50% done" is at byte 3); every report of a malformed text, by the tool or
// by the C++ interface, gives that column.
#ifndef QUORVIN_GRAMMAR_HPP
#define QUORVIN_GRAMMAR_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>

#if defined(__GNUC__)
# define QUORVIN_GRAMMAR_COLD [[gnu::noinline, gnu::cold]]
#else
# define QUORVIN_GRAMMAR_COLD
#endif

namespace quorvin::grammar {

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

constexpr bool IsCount(ArgumentKind kind) { return kind >= ArgumentKind::kIntCount; }

// Why a specifier is malformed: the first rule of the grammar it breaks, in
// the order of reading.
enum class Malformed : std::uint8_t {
  kNone,               // it follows the grammar
  kPercentAtEnd,       // "50%": the '%' is the text's last byte
  kNoNumber,           // "%s", "% x": no digits after the '%' (and any whitespace and sign)
  kNumberBelowOne,     // "%0:d", "%-1:d"
  kNumberTooLarge,     // "%2147483648:d"
  kNoColon,            // "%1d"
  kFlagOutOfPlace,     // "%1:5-d": a flag after the width or precision
  kWidthTooLarge,      // "%1:70000d"
  kPrecisionTooLarge,  // "%1:.70000f"
  kPrefixDoesNotFit,   // "%1:hs", "%1:Ld": a size prefix that the conversion character does not take
  kUnknownConversion,  // "%1:%d", "%1:ms", "%1:" : no conversion character where one is due
};

inline constexpr std::size_t kMalformedReasons = static_cast<std::size_t>(Malformed::kUnknownConversion) + 1;

// A short name of the reason, as a test or a listing shows it.
constexpr std::string_view MalformedName(Malformed reason) {
  switch (reason) {
    case Malformed::kNone: return "none";
    case Malformed::kPercentAtEnd: return "percent at end";
    case Malformed::kNoNumber: return "no number";
    case Malformed::kNumberBelowOne: return "number below 1";
    case Malformed::kNumberTooLarge: return "number too large";
    case Malformed::kNoColon: return "no colon";
    case Malformed::kFlagOutOfPlace: return "flag out of place";
    case Malformed::kWidthTooLarge: return "width too large";
    case Malformed::kPrecisionTooLarge: return "precision too large";
    case Malformed::kPrefixDoesNotFit: return "prefix does not fit";
    case Malformed::kUnknownConversion: return "unknown conversion";
  }
  return "";
}

// The reason as a clause of a message: "no colon follows the argument
// number".
constexpr std::string_view MalformedDescription(Malformed reason) {
  switch (reason) {
    case Malformed::kNone: return "the specifier follows the grammar";
    case Malformed::kPercentAtEnd: return "'%' ends the text";
    case Malformed::kNoNumber: return "'%' is followed by neither '%' nor an argument number";
    case Malformed::kNumberBelowOne: return "the argument number is below 1";
    case Malformed::kNumberTooLarge: return "the argument number is above 2147483647";
    case Malformed::kNoColon: return "no colon follows the argument number";
    case Malformed::kFlagOutOfPlace: return "a flag (-+ #0) follows the width or precision";
    case Malformed::kWidthTooLarge: return "the width is above 65535";
    case Malformed::kPrecisionTooLarge: return "the precision is above 65535";
    case Malformed::kPrefixDoesNotFit: return "the size prefix does not fit the conversion character";
    case Malformed::kUnknownConversion:
      return "the conversion does not end in one of diouxXeEfgGcCsSnp after its flags, width, "
             "precision and size prefix";
  }
  return "";
}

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
constexpr std::string_view KindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::kInt: return "int";
    case ArgumentKind::kLong: return "long";
    case ArgumentKind::kLongLong: return "long long";
    case ArgumentKind::kIntmax: return "intmax_t";
    case ArgumentKind::kSize: return "size_t";
    case ArgumentKind::kPtrdiff: return "ptrdiff_t";
    case ArgumentKind::kWint: return "wint_t";
    case ArgumentKind::kNarrowString: return "narrow string";
    case ArgumentKind::kWideString: return "wide string";
    case ArgumentKind::kDouble: return "double";
    case ArgumentKind::kLongDouble: return "long double";
    case ArgumentKind::kPointer: return "pointer";
    case ArgumentKind::kIntCount: return "pointer to int";
    case ArgumentKind::kSignedCharCount: return "pointer to signed char";
    case ArgumentKind::kShortCount: return "pointer to short";
    case ArgumentKind::kLongCount: return "pointer to long";
    case ArgumentKind::kLongLongCount: return "pointer to long long";
    case ArgumentKind::kIntmaxCount: return "pointer to intmax_t";
    case ArgumentKind::kSizeCount: return "pointer to size_t";
    case ArgumentKind::kPtrdiffCount: return "pointer to ptrdiff_t";
  }
  return "";
}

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

// Lookups derived from kConversionRules at compile time, so that reading a
// conversion costs a few table reads: the bytes of a set, the distinct size
// prefixes, and for each prefix and byte the rule that they form.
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
  std::uint8_t rule[kMaxPrefixes][256];  // kNoRule where the pair is not in the grammar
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
inline constexpr ByteSet kConversionCharacterSet = MakeByteSet(kConversionCharacters);
static_assert(MalformedDescription(Malformed::kUnknownConversion).find(kConversionCharacters) !=
              std::string_view::npos);
inline constexpr RuleIndex kRuleIndex = MakeRuleIndex();

namespace detail {

// The whitespace that scanf skips in the C locale.
constexpr bool IsScanfSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool StartsWith(const char *p, std::string_view prefix) {
  for (char c : prefix) {
    if (*p++ != c) return false;  // also stops at the text's NUL
  }
  return true;
}

// Reads decimal digits; false when there are more than the grammar allows.
// Leading zeros cost nothing.
constexpr bool ReadBoundedDigits(const char *&p) {
  std::uint32_t value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + static_cast<std::uint32_t>(*p - '0');
    if (value > kMaxWidthOrPrecision) return false;
  }
  return true;
}

// Width: digits, one star, or nothing.
constexpr bool ReadWidth(const char *&p, std::uint8_t &stars) {
  if (*p == '*') {
    ++stars;
    ++p;
    return true;
  }
  return ReadBoundedDigits(p);
}

// Precision: nothing, or a period followed by digits, one star or nothing.
constexpr bool ReadPrecision(const char *&p, std::uint8_t &stars) {
  if (*p != '.') return true;
  ++p;
  return ReadWidth(p, stars);
}

// The index of the rule that the size prefix at `p` and the conversion
// character after it form, or kNoRule. No prefix followed by a conversion
// character begins with another prefix followed by one, so at most one
// prefix matches.
constexpr std::uint8_t MatchRule(const char *p) {
  for (std::size_t i = 0; i < kRuleIndex.prefix_count; ++i) {
    const std::string_view prefix = kRuleIndex.prefixes[i];
    if (!StartsWith(p, prefix)) continue;
    const std::uint8_t r = kRuleIndex.rule[i][static_cast<unsigned char>(p[prefix.size()])];
    if (r != kNoRule) return r;
  }
  return kNoRule;
}

// Why the bytes at `p`, where MatchRule finds no rule after the flags, width
// and precision, are no size prefix and conversion character. Out of line
// and with the rarely run code, so that the reading of a well-formed
// conversion, which never comes here, neither loses registers to it nor
// moves in memory for it.
QUORVIN_GRAMMAR_COLD constexpr Malformed WhyNoRule(const char *p) {
  for (std::size_t i = 1; i < kRuleIndex.prefix_count; ++i) {
    const std::string_view prefix = kRuleIndex.prefixes[i];
    if (StartsWith(p, prefix) && kConversionCharacterSet(p[prefix.size()])) {
      return Malformed::kPrefixDoesNotFit;
    }
  }
  // The flags were all read before the width, so a flag here comes after it
  // or after the precision.
  return kFlags(*p) ? Malformed::kFlagOutOfPlace : Malformed::kUnknownConversion;
}

constexpr const char *FindColon(const char *p) {
  if (!std::is_constant_evaluated()) return std::strchr(p, ':');
  for (; *p; ++p) {
    if (*p == ':') return p;
  }
  return nullptr;
}

}  // namespace detail

// Reads the argument number that follows a percent sign (`text` is the byte
// after it), as scanf's "%d" would. kNone, with `*end` the byte after its
// digits, or why there is no number from 1 to 2147483647.
constexpr Malformed ReadArgumentNumber(const char *text, std::int32_t &number, const char **end) {
  const char *p = text;
  bool negative = false;
  if (!detail::IsDigit(*p)) {
    while (detail::IsScanfSpace(*p)) ++p;
    negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (!detail::IsDigit(*p)) return *text == '\0' ? Malformed::kPercentAtEnd : Malformed::kNoNumber;
  }
  std::int64_t value = 0;
  for (; detail::IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT32_MAX) return negative ? Malformed::kNumberBelowOne : Malformed::kNumberTooLarge;
  }
  if (negative || value < 1) return Malformed::kNumberBelowOne;
  number = static_cast<std::int32_t>(value);
  *end = p;
  return Malformed::kNone;
}

// The conversion at `text` whose flags, width and precision take
// `layout_length` bytes and whose prefix and character form rule `r`.
constexpr Conversion MakeConversion(const char *text, std::size_t layout_length, std::uint8_t r,
                                    std::uint8_t stars) {
  const ConversionRule &rule = kConversionRules[r];
  return {text,
          layout_length,
          layout_length + rule.prefix.size() + 1,
          &rule,
          text[layout_length + rule.prefix.size()],
          stars,
          rule.kind};
}

// Reads a conversion starting right after a colon: kNone, or why the bytes
// do not follow the grammar.
constexpr Malformed ReadConversion(const char *text, Conversion &conversion) {
  const char *p = text;
  std::uint8_t stars = 0;
  // The usual conversion is a conversion character alone: one lookup.
  std::uint8_t r = kRuleIndex.rule[0][static_cast<unsigned char>(*p)];
  if (r == kNoRule) {
    while (kFlags(*p)) ++p;
    if (!detail::ReadWidth(p, stars)) return Malformed::kWidthTooLarge;
    if (!detail::ReadPrecision(p, stars)) return Malformed::kPrecisionTooLarge;
    r = detail::MatchRule(p);
    if (r == kNoRule) return detail::WhyNoRule(p);
  }
  conversion = MakeConversion(text, static_cast<std::size_t>(p - text), r, stars);
  return Malformed::kNone;
}

// Reads the specifier whose percent sign is at `percent` (which is not the
// first of a "%%" pair). Returns the byte after its conversion character and
// sets `*colon` to its colon, where its place in the skeleton ends; null when
// it is malformed, with `why` saying why (kNone otherwise).
constexpr const char *ReadSpecifierInFull(const char *percent, std::int32_t &number, Conversion &conversion,
                                          const char **colon, Malformed &why) {
  const char *after_number = nullptr;
  why = ReadArgumentNumber(percent + 1, number, &after_number);
  if (why != Malformed::kNone) return nullptr;
  const char *found = *after_number == ':' ? after_number : detail::FindColon(after_number);
  if (!found) {
    why = Malformed::kNoColon;
    return nullptr;
  }
  why = ReadConversion(found + 1, conversion);
  if (why != Malformed::kNone) return nullptr;
  *colon = found;
  return found + 1 + conversion.length;
}

// The same, for a caller that needs only whether the specifier is malformed.
constexpr const char *ReadSpecifierInFull(const char *percent, std::int32_t &number, Conversion &conversion,
                                          const char **colon) {
  Malformed why = Malformed::kNone;
  return ReadSpecifierInFull(percent, number, conversion, colon, why);
}

// ReadSpecifierInFull, or `full` (a callable that reads as it does, called
// directly rather than through a function pointer), with the usual
// specifier (a digit from 1 to 9, the colon and a conversion character
// alone) read first with a few table reads.
template <class Full>
constexpr const char *ReadSpecifierWith(const char *percent, std::int32_t &number, Conversion &conversion,
                                        const char **colon, Full full) {
  const char digit = percent[1];
  if (digit >= '1' && digit <= '9' && percent[2] == ':') {
    const std::uint8_t r = kRuleIndex.rule[0][static_cast<unsigned char>(percent[3])];
    if (r != kNoRule) {
      number = digit - '0';
      conversion = MakeConversion(percent + 3, 0, r, 0);
      *colon = percent + 2;
      return percent + 4;
    }
  }
  return full(percent, number, conversion, colon);
}

constexpr const char *ReadSpecifier(const char *percent, std::int32_t &number, Conversion &conversion,
                                    const char **colon) {
  return ReadSpecifierWith(percent, number, conversion, colon,
                           [](const char *p, std::int32_t &n, Conversion &c, const char **at) {
                             return ReadSpecifierInFull(p, n, c, at);
                           });
}

// Calls visit(number, conversion) for each specifier of `text`, in the order
// of the text. Returns null when the whole text follows the grammar, else
// the '%' of the first specifier that does not.
template <class Visit> constexpr const char *ForEachSpecifier(const char *text, Visit &&visit) {
  for (const char *p = text; *p;) {
    if (*p != '%') {
      ++p;
    } else if (p[1] == '%') {
      p += 2;
    } else {
      std::int32_t number = 0;
      Conversion conversion{};
      const char *colon = nullptr;
      const char *after = ReadSpecifier(p, number, conversion, &colon);
      if (!after) return p;
      visit(number, conversion);
      p = after;
    }
  }
  return nullptr;
}

// A specifier as the grammar judges it: why it is malformed (kNone when it is
// not) and the column of its '%' in its text, counted from 1.
struct Diagnosis {
  Malformed reason;
  std::size_t column;
};

// Reads the specifier of `text` whose '%' is at `percent`, as ForEachSpecifier
// and the library read it, and says why it is malformed.
constexpr Diagnosis DiagnoseSpecifier(const char *text, const char *percent) {
  std::int32_t number = 0;
  Conversion conversion{};
  const char *colon = nullptr;
  Malformed why = Malformed::kNone;
  ReadSpecifierInFull(percent, number, conversion, &colon, why);
  return {why, static_cast<std::size_t>(percent - text) + 1};
}

// The first malformed specifier of `text`, or {kNone, 0} when the whole text
// follows the grammar.
constexpr Diagnosis DiagnoseText(const char *text) {
  const char *bad = ForEachSpecifier(text, [](std::int32_t, const Conversion &) {});
  return bad ? DiagnoseSpecifier(text, bad) : Diagnosis{Malformed::kNone, 0};
}

// What a text reads for one of its numbers: the last conversion given for
// it.
struct NumberRead {
  ArgumentKind kind;
  char character;
  std::uint8_t stars;
};

constexpr NumberRead ReadOfNumber(const char *text, std::int32_t number) {
  NumberRead read{ArgumentKind::kInt, '\0', 0};
  ForEachSpecifier(text, [&](std::int32_t n, const Conversion &c) {
    if (n == number) read = {c.kind, c.character, c.stars};
  });
  return read;
}

// The smallest number above `after` that `text` uses, or 0 when none is.
// Numbers in ascending order are the order of the caller's arguments.
constexpr std::int32_t NextNumber(const char *text, std::int32_t after) {
  std::int32_t next = 0;
  ForEachSpecifier(text, [&](std::int32_t n, const Conversion &) {
    if (n > after && (next == 0 || n < next)) next = n;
  });
  return next;
}

// Calls visit(number, read) with what a well-formed `text` reads for each
// number it uses, in ascending order of number, the order of the caller's
// arguments, while visit returns true.
template <class Visit> constexpr void ForEachNumber(const char *text, Visit visit) {
  for (std::int32_t n = NextNumber(text, 0); n != 0; n = NextNumber(text, n)) {
    if (!visit(n, ReadOfNumber(text, n))) return;
  }
}

}  // namespace quorvin::grammar

#undef QUORVIN_GRAMMAR_COLD

#endif  // QUORVIN_GRAMMAR_HPP
