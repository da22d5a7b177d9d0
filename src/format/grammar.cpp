#include "format/grammar.h"

#include <cstring>

namespace quorvin {
namespace {

// The whitespace that scanf skips in the C locale.
bool IsScanfSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(const char *p, std::string_view prefix) {
  for (char c : prefix) {
    if (*p++ != c) return false;  // also stops at the text's NUL
  }
  return true;
}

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

// The index of the rule that the size prefix at `p` and the conversion
// character after it form, or kNoRule. No prefix followed by a conversion
// character begins with another prefix followed by one, so at most one
// prefix matches.
std::uint8_t MatchRule(const char *p) {
  for (std::size_t i = 0; i < kRuleIndex.prefix_count; ++i) {
    const std::string_view prefix = kRuleIndex.prefixes[i];
    if (!StartsWith(p, prefix)) continue;
    const std::uint8_t r = kRuleIndex.rule[i][static_cast<unsigned char>(p[prefix.size()])];
    if (r != kNoRule) return r;
  }
  return kNoRule;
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

bool ParseArgumentNumber(const char *text, std::int32_t &number, const char **end) {
  const char *p = text;
  bool negative = false;
  if (!IsDigit(*p)) {
    while (IsScanfSpace(*p)) ++p;
    negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (!IsDigit(*p)) return false;
  }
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
  // The usual conversion is a conversion character alone: one lookup.
  std::uint8_t r = kRuleIndex.rule[0][static_cast<unsigned char>(*p)];
  if (r == kNoRule) {
    while (kFlags(*p)) ++p;
    if (!ReadWidth(p, stars) || !ReadPrecision(p, stars)) return false;
    r = MatchRule(p);
    if (r == kNoRule) return false;
  }
  const ConversionRule &rule = kConversionRules[r];
  conversion.text = text;
  conversion.layout_length = static_cast<std::size_t>(p - text);
  conversion.length = conversion.layout_length + rule.prefix.size() + 1;
  conversion.rule = &rule;
  conversion.character = p[rule.prefix.size()];
  conversion.stars = stars;
  conversion.kind = rule.kind;
  return true;
}

const char *ParseSpecifierInFull(const char *percent, std::int32_t &number, Conversion &conversion,
                                 const char **colon) {
  const char *after_number;
  if (!ParseArgumentNumber(percent + 1, number, &after_number)) return nullptr;
  const char *found = *after_number == ':' ? after_number : std::strchr(after_number, ':');
  if (!found || !ParseConversion(found + 1, conversion)) return nullptr;
  *colon = found;
  return found + 1 + conversion.length;
}

}  // namespace quorvin
