#include "format/grammar.h"

#include <cstring>

namespace quorvin {
namespace {

// The whitespace that scanf skips in the C locale.
bool IsScanfSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Contains(std::string_view set, char c) { return c != '\0' && set.find(c) != set.npos; }

// Reads decimal digits into `value`; false when there are more than the
// grammar allows. Leading zeros cost nothing.
bool ReadBoundedDigits(const char *&p, std::uint32_t &value) {
  value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + static_cast<std::uint32_t>(*p - '0');
    if (value > kMaxWidthOrPrecision) return false;
  }
  return true;
}

// Width: digits, one star, or nothing.
bool ReadWidth(const char *&p, std::uint8_t &stars) {
  if (*p == '*') {
    ++stars;
    ++p;
    return true;
  }
  std::uint32_t ignored;
  return ReadBoundedDigits(p, ignored);
}

// Precision: nothing, or a period followed by digits, one star or nothing.
bool ReadPrecision(const char *&p, std::uint8_t &stars) {
  if (*p != '.') return true;
  ++p;
  return ReadWidth(p, stars);
}

// The rule whose prefix starts at `p` and whose characters hold the byte
// after it. No prefix is a prefix of another followed by a conversion
// character, so at most one rule matches.
const ConversionRule *MatchRule(const char *p) {
  for (const ConversionRule &rule : kConversionRules) {
    if (std::strncmp(p, rule.prefix.data(), rule.prefix.size()) != 0) continue;
    if (Contains(rule.characters, p[rule.prefix.size()])) return &rule;
  }
  return nullptr;
}

}  // namespace

std::string_view KindName(ArgumentKind kind) {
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

std::size_t LibraryConversionLength(const Conversion &c) {
  return 1 + c.layout_length + c.rule->library_prefix.size() + 1;
}

char *WriteLibraryConversion(const Conversion &c, char *out) {
  *out++ = '%';
  std::memcpy(out, c.text, c.layout_length);
  out += c.layout_length;
  std::memcpy(out, c.rule->library_prefix.data(), c.rule->library_prefix.size());
  out += c.rule->library_prefix.size();
  *out++ = c.character;
  return out;
}

bool ParseArgumentNumber(const char *text, std::int32_t &number, const char **end) {
  const char *p = text;
  while (IsScanfSpace(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!IsDigit(*p)) return false;
  std::int64_t value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT32_MAX) return false;  // a negative number fails anyway
  }
  if (negative || value < 1) return false;
  number = static_cast<std::int32_t>(value);
  *end = p;
  return true;
}

bool ParseConversion(const char *text, Conversion &conversion) {
  const char *p = text;
  std::uint8_t stars = 0;
  while (Contains(kFlagCharacters, *p)) ++p;
  if (!ReadWidth(p, stars) || !ReadPrecision(p, stars)) return false;
  const ConversionRule *rule = MatchRule(p);
  if (!rule) return false;
  conversion.text = text;
  conversion.layout_length = static_cast<std::size_t>(p - text);
  conversion.length = conversion.layout_length + rule->prefix.size() + 1;
  conversion.rule = rule;
  conversion.character = p[rule->prefix.size()];
  conversion.stars = stars;
  return true;
}

bool ParseSpecifier(const char *percent, Specifier &specifier) {
  const char *after_number;
  if (!ParseArgumentNumber(percent + 1, specifier.number, &after_number)) return false;
  const char *colon = std::strchr(after_number, ':');
  if (!colon || !ParseConversion(colon + 1, specifier.conversion)) return false;
  specifier.colon = colon;
  specifier.end = colon + 1 + specifier.conversion.length;
  return true;
}

}  // namespace quorvin
