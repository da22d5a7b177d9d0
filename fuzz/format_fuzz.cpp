// Arbitrary translations of a fixed set of English messages, each called
// with fixed arguments of the kinds its English text reads. The oracle is
// independent of the library: this file parses the translation itself, and
// expects
//   - a malformed translation: -1;
//   - a translation that fits the English text: each number it shows holds
//     what snprintf makes of its conversion and argument alone;
//   - any other translation: the English message, formatted the same way;
//   - the numbers that a fitting translation leaves out change nothing: the
//     same call with hostile values for them (stars of INT_MIN and INT_MAX,
//     null and unconvertible strings, a NUL character, extreme numbers)
//     gives the same message, whether the shown numbers are formatted by the
//     library itself or by the C library;
// and the grammar's diagnosis (quorvin_grammar.hpp) names a reason exactly
// for the malformed translations.
// QuorvinFormatV measures, then QuorvinFormat writes into a buffer of exactly
// the message's size (AddressSanitizer guards its end), then bounded calls
// must give prefixes of the message.
//
// Input: one byte choosing the English text, then the translation.
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "quorvin.h"
#include "quorvin_grammar.hpp"
#include "support/format_bounded.h"

namespace {

using quorvin::fuzzing::Check;

// ---- The grammar of specifiers, written out again from the documentation.

enum Kind {
  kInt,
  kLong,
  kLongLong,
  kIntmax,
  kSize,
  kPtrdiff,
  kWint,
  kStr,
  kWstr,
  kDouble,
  kLongDouble,
  kPtr,
  kCount
};

// One accepted pairing: a letter of `characters` directly after exactly `prefix` reads an argument
// of `kind`. `library_prefix` takes the place of `prefix` in what snprintf gets, so "I64d" becomes
// "lld" and "I32d" becomes plain "d".
struct Rule {
  const char *characters, *prefix, *library_prefix;
  Kind kind;
};

const Rule kRules[] = {
    {"diouxX", "", "", kInt},
    {"diouxX", "hh", "hh", kInt},
    {"diouxX", "h", "h", kInt},
    {"diouxX", "I32", "", kInt},
    {"diouxX", "l", "l", kLong},
    {"diouxX", "ll", "ll", kLongLong},
    {"diouxX", "I64", "ll", kLongLong},
    {"diouxX", "j", "j", kIntmax},
    {"diouxX", "z", "z", kSize},
    {"diouxX", "t", "t", kPtrdiff},
    {"c", "", "", kInt},
    {"c", "l", "l", kWint},
    {"C", "", "", kWint},
    {"s", "", "", kStr},
    {"s", "l", "l", kWstr},
    {"S", "", "", kWstr},
    {"eEfgG", "", "", kDouble},
    {"eEfgG", "l", "l", kDouble},
    {"eEfgG", "L", "L", kLongDouble},
    {"p", "", "", kPtr},
    // Every %n kind counts as one here: a translation may use %n only where
    // its English text does, and these English texts never do.
    {"n", "", "", kCount},
    {"n", "hh", "hh", kCount},
    {"n", "h", "h", kCount},
    {"n", "l", "l", kCount},
    {"n", "ll", "ll", kCount},
    {"n", "j", "j", kCount},
    {"n", "z", "z", kCount},
    {"n", "t", "t", kCount},
};

// `kind` and `stars` together say which arguments a conversion consumes, and Fits compares just
// these two. `stars` runs from 0 to 2: one for the width, one for the precision.
struct Spec {
  Kind kind;
  int stars;
  std::string library_conversion;  // what snprintf is handed
};

struct Place {
  std::string literal;  // shown as is, when number == 0
  int number = 0;
};

// `places` alternates literals and numbers, and begins and ends with a literal, possibly empty. A
// number used twice takes its last conversion at both places: "%1:d %1:x" shows hexadecimal twice.
struct Parsed {
  std::vector<Place> places;
  std::map<int, Spec> last;  // the last conversion given for each number
};

// Reads digits at `i` and moves past them; false when there are none or the value exceeds 65535.
// Testing after each digit keeps `value` from overflowing, since it never grows beyond 655359.
bool ReadBounded(const std::string &s, std::size_t &i, unsigned &value) {
  std::size_t start = i;
  value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + static_cast<unsigned>(s[i++] - '0');
    if (value > 65535) return false;
  }
  return i > start;
}

// `c` is what follows the colon, up to and including the conversion character, so it is never
// empty. For "-8.3I64d" the layout is "-8.3" and the prefix "I64", which gives kLongLong and
// "%-8.3lld".
std::optional<Spec> ParseConversion(const std::string &c) {
  const std::string conversion_characters = "diouxXeEfgGcCsSnp";
  std::size_t i = 0;
  Spec spec{kInt, 0, "%"};
  while (i < c.size() && std::strchr("-+ #0", c[i]) && c[i] != '\0') ++i;
  unsigned value;
  if (i < c.size() && c[i] == '*') {
    ++i, ++spec.stars;
  } else if (i < c.size() && c[i] >= '1' && c[i] <= '9' && !ReadBounded(c, i, value)) {
    return std::nullopt;
  }
  if (i < c.size() && c[i] == '.') {
    ++i;
    // A point with neither star nor digits after it is accepted; printf reads that as precision
    // zero.
    if (i < c.size() && c[i] == '*') {
      ++i, ++spec.stars;
    } else if (i < c.size() && c[i] >= '0' && c[i] <= '9' && !ReadBounded(c, i, value)) {
      return std::nullopt;
    }
  }
  std::string layout = c.substr(0, i);
  // The steps above never consume a conversion character, so `i` is at most the index of the last
  // one and the length cannot wrap around.
  std::string prefix = c.substr(i, c.size() - 1 - i);
  char character = c.back();
  if (conversion_characters.find(character) == std::string::npos) return std::nullopt;
  for (const Rule &r : kRules) {
    // The prefix must match as a whole, so "hhh" or a stray blank finds no row and makes the text
    // malformed.
    if (std::strchr(r.characters, character) && prefix == r.prefix) {
      spec.kind = r.kind;
      spec.library_conversion = "%" + layout + r.library_prefix + character;
      return spec;
    }
  }
  return std::nullopt;
}

// Literal text gathers until a specifier closes it, and "%%" adds a single percent sign to it. The
// first specifier that cannot be read rejects the whole text, not just its own place.
std::optional<Parsed> ParseText(const std::string &t) {
  const std::string conversion_characters = "diouxXeEfgGcCsSnp";
  Parsed parsed;
  std::string literal;
  for (std::size_t i = 0; i < t.size();) {
    if (t[i] != '%') {
      literal += t[i++];
      continue;
    }
    if (i + 1 < t.size() && t[i + 1] == '%') {
      literal += '%';
      i += 2;
      continue;
    }
    std::size_t j = i + 1;
    while (j < t.size() && std::strchr(" \t\n\v\f\r", t[j])) ++j;
    bool negative = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) negative = t[j++] == '-';
    long long number = 0;
    std::size_t digits = j;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') {
      number = number * 10 + (t[j++] - '0');
      // Sticks at one more than the largest accepted number, so a long run of digits neither
      // overflows nor comes back into range.
      if (number > 2147483647LL + 1) number = 2147483647LL + 1;
    }
    if (j == digits) return std::nullopt;
    if (negative) number = -number;
    // A plus sign is harmless: "%+2:s" is number 2. Zero and negative numbers are malformed.
    if (number < 1 || number > 2147483647LL) return std::nullopt;
    // Whatever stands between the digits and the colon is passed over.
    std::size_t colon = t.find(':', i + 1);
    if (colon == std::string::npos) return std::nullopt;
    // The first conversion character after the colon ends the specifier, even inside a word. "%1:5
    // files" ends at the f, leaving a blank as prefix, which no rule has.
    std::size_t end = t.find_first_of(conversion_characters, colon + 1);
    if (end == std::string::npos) return std::nullopt;
    std::optional<Spec> spec = ParseConversion(t.substr(colon + 1, end - colon));
    if (!spec) return std::nullopt;
    parsed.places.push_back({literal, 0});
    literal.clear();
    parsed.places.push_back({"", static_cast<int>(number)});
    parsed.last[static_cast<int>(number)] = *spec;
    i = end + 1;
  }
  parsed.places.push_back({literal, 0});
  return parsed;
}

// ---- The English messages and their arguments.

struct Argument {
  // Selects the member that holds the value: `integer` for whole numbers and characters,
  // `floating` for both floating kinds, otherwise `text`, `wide` or `pointer`.
  Kind kind = kInt;
  int stars = 0;
  // In the order snprintf reads them: width, then precision. A single star uses star[0], whichever
  // of the two it stands for.
  int star[2] = {0, 0};
  long long integer = 0;
  long double floating = 0;
  const char *text = nullptr;
  const wchar_t *wide = nullptr;
  void *pointer = nullptr;
};

Argument Integer(Kind kind, long long value) {
  Argument a;
  a.kind = kind, a.integer = value;
  return a;
}
Argument Floating(Kind kind, long double value) {
  Argument a;
  a.kind = kind, a.floating = value;
  return a;
}
Argument Text(const char *text) {
  Argument a;
  a.kind = kStr, a.text = text;
  return a;
}
Argument Wide(const wchar_t *text) {
  Argument a;
  a.kind = kWstr, a.wide = text;
  return a;
}
Argument Pointer(void *pointer) {
  Argument a;
  a.kind = kPtr, a.pointer = pointer;
  return a;
}
// A negative `second` means there is only one star, so a negative precision cannot be expressed
// here.
Argument Starred(Argument a, int first, int second = -1) {
  a.star[0] = first, a.star[1] = second;
  a.stars = second < 0 ? 1 : 2;
  return a;
}

template <class T> std::string Snprintf(const std::string &conversion, const Argument &a, T value) {
  std::vector<char> out(70000 * 2 + 64);
  int n = a.stars == 0 ? std::snprintf(out.data(), out.size(), conversion.c_str(), value)
          : a.stars == 1
              ? std::snprintf(out.data(), out.size(), conversion.c_str(), a.star[0], value)
              : std::snprintf(out.data(), out.size(), conversion.c_str(), a.star[0], a.star[1], value);
  Check(n >= 0 && static_cast<std::size_t>(n) < out.size(), "snprintf of one argument");
  return std::string(out.data(), static_cast<std::size_t>(n));
}

// What snprintf makes of one argument with `conversion` (which reads its kind).
std::string Show(const std::string &conversion, const Argument &a) {
  switch (a.kind) {
    case kInt: return Snprintf(conversion, a, static_cast<int>(a.integer));
    case kLong: return Snprintf(conversion, a, static_cast<long>(a.integer));
    case kLongLong: return Snprintf(conversion, a, a.integer);
    case kIntmax: return Snprintf(conversion, a, static_cast<std::intmax_t>(a.integer));
    case kSize: return Snprintf(conversion, a, static_cast<std::size_t>(a.integer));
    case kPtrdiff: return Snprintf(conversion, a, static_cast<std::ptrdiff_t>(a.integer));
    case kWint: return Snprintf(conversion, a, static_cast<std::wint_t>(a.integer));
    case kStr: return Snprintf(conversion, a, a.text);
    case kWstr: return Snprintf(conversion, a, a.wide);
    case kDouble: return Snprintf(conversion, a, static_cast<double>(a.floating));
    case kLongDouble: return Snprintf(conversion, a, a.floating);
    case kPtr: return Snprintf(conversion, a, a.pointer);
    case kCount: break;
  }
  // Reached only for kCount. No English text has that kind, so Fits turns such a translation away
  // before Render gets here.
  Check(false, "no %n in these English texts");
  return {};
}

using quorvin::testing::FormatBounded;

using Arguments = std::map<int, Argument>;

struct Message {
  const char *english;
  Arguments arguments;
  // Calls QuorvinFormatV (bounded) or QuorvinFormat (size ignored, unbounded)
  // with the values of `a`, as the English text's kinds.
  int (*call)(char *out, std::size_t size, bool bounded, const Arguments &a);
};

// The value of number `n` of `a` as the type the call passes.
template <class T> T IntegerOf(const Arguments &a, int n) { return static_cast<T>(a.at(n).integer); }
int StarOf(const Arguments &a, int n, int k) { return a.at(n).star[k]; }

#define QUORVIN_CALLS(english, ...)                                                                          \
 [](char *out, std::size_t size, bool bounded, const Arguments &a) {                                         \
 return bounded ? FormatBounded(out, size, english, __VA_ARGS__) : QuorvinFormat(out, english, __VA_ARGS__); \
 }

void *const kPointer = reinterpret_cast<void *>(0x1234);  // never dereferenced

const Message kMessages[] = {
    {"%1:s has %2:d files",
     {{1, Text("Ann")}, {2, Integer(kInt, 42)}},
     QUORVIN_CALLS("%1:s has %2:d files", a.at(1).text, IntegerOf<int>(a, 2))},
    {"%1:d%% of %2:s at %3:5.2f",
     {{1, Integer(kInt, 7)}, {2, Text("disk")}, {3, Floating(kDouble, 3.14159)}},
     QUORVIN_CALLS("%1:d%% of %2:s at %3:5.2f", IntegerOf<int>(a, 1), a.at(2).text,
                   static_cast<double>(a.at(3).floating))},
    {"%1:c %2:ld %3:p %4:llu",
     {{1, Integer(kInt, 'x')},
      {2, Integer(kLong, 123456789)},
      {3, Pointer(kPointer)},
      {4, Integer(kLongLong, 9876543210LL)}},
     QUORVIN_CALLS("%1:c %2:ld %3:p %4:llu", IntegerOf<int>(a, 1), IntegerOf<long>(a, 2), a.at(3).pointer,
                   IntegerOf<long long>(a, 4))},
    {"%1:*d|%2:.*s|%3:*.*f",
     {{1, Starred(Integer(kInt, 42), 5)},
      {2, Starred(Text("abcdef"), 3)},
      {3, Starred(Floating(kDouble, 2.5), 8, 2)}},
     QUORVIN_CALLS("%1:*d|%2:.*s|%3:*.*f", StarOf(a, 1, 0), IntegerOf<int>(a, 1), StarOf(a, 2, 0),
                   a.at(2).text, StarOf(a, 3, 0), StarOf(a, 3, 1), static_cast<double>(a.at(3).floating))},
    {"%2:s then %4:hd",
     {{2, Text("two")}, {4, Integer(kInt, 4)}},
     QUORVIN_CALLS("%2:s then %4:hd", a.at(2).text, IntegerOf<int>(a, 4))},
    {"%1:ls and %2:lc",
     {{1, Wide(L"wide")}, {2, Integer(kWint, L'w')}},
     QUORVIN_CALLS("%1:ls and %2:lc", a.at(1).wide, IntegerOf<std::wint_t>(a, 2))},
    {"%1:Lg %2:zu %3:jd %4:td",
     {{1, Floating(kLongDouble, 1e10L)},
      {2, Integer(kSize, 77)},
      {3, Integer(kIntmax, 66)},
      {4, Integer(kPtrdiff, -5)}},
     QUORVIN_CALLS("%1:Lg %2:zu %3:jd %4:td", a.at(1).floating, IntegerOf<std::size_t>(a, 2),
                   IntegerOf<std::intmax_t>(a, 3), IntegerOf<std::ptrdiff_t>(a, 4))},
    {"plain 100%% %1:s", {{1, Text("done")}}, QUORVIN_CALLS("plain 100%% %1:s", a.at(1).text)},
};

bool Fits(const Parsed &english, const Parsed &translation) {
  for (const auto &[number, spec] : translation.last) {
    auto it = english.last.find(number);
    if (it == english.last.end() || it->second.kind != spec.kind || it->second.stars != spec.stars)
      return false;
  }
  return true;
}

// The arguments with hostile values for every number that `shown` leaves
// out, of the kinds that the English text reads: if they reached the
// message, or its formatting, it would fail, run long or show them.
Arguments HideHostile(const Arguments &arguments, const Parsed &shown) {
  static const wchar_t kUnconvertible[] = {static_cast<wchar_t>(0xD800), L'\x7F', 0};
  Arguments hostile = arguments;
  for (auto &[number, a] : hostile) {
    if (shown.last.count(number)) continue;
    a.star[0] = INT_MIN;
    a.star[1] = INT_MAX;
    a.integer = a.kind == kInt ? 0 : LLONG_MIN;  // as %c: a NUL
    a.floating =
        a.kind == kDouble ? std::numeric_limits<double>::max() : std::numeric_limits<long double>::max();
    a.text = nullptr;
    a.wide = kUnconvertible;
    a.pointer = nullptr;
  }
  return hostile;
}

// Both at() calls throw on an absent number. The caller prevents that by passing either a text
// that Fits accepted or the English one.
std::string Render(const Parsed &text, const Message &m) {
  std::string out;
  for (const Place &p : text.places) {
    out += p.number ? Show(text.last.at(p.number).library_conversion, m.arguments.at(p.number)) : p.literal;
  }
  return out;
}

// A one-pair translation file whose translated block reads back as `text`.
std::optional<std::string> FileFor(const std::string &english, const std::string &text) {
  std::string line;
  // The unsigned type keeps bytes from 0x80 up positive, so they miss the ranges below and are
  // copied unchanged.
  for (unsigned char c : text) {
    if (c == '\\') {
      line += "\\\\";
    } else if ((c >= 0x09 && c <= 0x0D) || c == ' ' || c == 0x1A) {
      // Room for the backslash, three octal digits and the NUL: a tab becomes \011.
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", c);  // never part of a blank line
      line += octal;
    } else {
      line += static_cast<char>(c);
    }
  }
  // An empty line would end the block, so the empty text is written as an escaped NUL, which reads
  // back as an empty string.
  if (text.empty()) line = "\\000";
  // The limit applies after escaping: 63 spaces take 252 characters and pass, 64 take 256 and the
  // input is skipped.
  if (line.size() > 254) return std::nullopt;
  return ":ENGLISH:\n" + english + "\n\n:TRANSLATED:\n" + line + "\n\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1) return 0;
  const Message &m = kMessages[data[0] % (sizeof kMessages / sizeof kMessages[0])];
  std::string translation(reinterpret_cast<const char *>(data) + 1, size - 1);
  translation = translation.substr(0, translation.find('\0'));
  std::optional<std::string> file = FileFor(m.english, translation);
  if (!file) return 0;

  TranslationTable *table = QuorvinCreate(quorvin::fuzzing::InMemoryFile(file->data(), file->size()));
  Check(table && translation == QuorvinFind(table, m.english), "the file holds the translation");
  Quorvin_Global_Object = table;

  std::optional<Parsed> english = ParseText(m.english);
  std::optional<Parsed> parsed = ParseText(translation);
  Check(english.has_value(), "the English texts are well formed");
  const quorvin::grammar::Diagnosis diagnosis = quorvin::grammar::DiagnoseText(translation.c_str());
  Check((diagnosis.reason == quorvin::grammar::Malformed::kNone) == parsed.has_value(),
        "the diagnosis names a reason exactly for a malformed translation");
  std::optional<std::string> expected;
  const bool fits = parsed && Fits(*english, *parsed);
  if (parsed) expected = Render(fits ? *parsed : *english, m);

  int measured = m.call(nullptr, 0, true, m.arguments);
  if (!expected) {
    Check(measured == -1, "a malformed translation fails");
  } else {
    Check(measured == static_cast<int>(expected->size()), "the measured length is the message's");
    auto out = std::make_unique<char[]>(expected->size() + 1);  // exactly the message and its NUL
    Check(m.call(out.get(), 0, false, m.arguments) == measured && out.get() == *expected,
          "QuorvinFormat gives the message");
    char untouched = 'Z';
    Check(m.call(&untouched, 0, true, m.arguments) == measured && untouched == 'Z', "size 0 writes nothing");
    for (std::size_t bound :
         {expected->size() + 1, expected->size(), expected->size() / 2 + 1, std::size_t{1}}) {
      if (bound == 0) continue;
      auto cut = std::make_unique<char[]>(bound);
      Check(m.call(cut.get(), bound, true, m.arguments) == measured,
            "a bounded call returns the full length");
      Check(std::string(cut.get()) == expected->substr(0, bound - 1), "a bounded call writes a prefix");
    }
    if (fits) {
      const Arguments hostile = HideHostile(m.arguments, *parsed);
      auto again = std::make_unique<char[]>(expected->size() + 1);
      Check(m.call(again.get(), expected->size() + 1, true, hostile) == measured && again.get() == *expected,
            "the numbers that a translation leaves out change nothing");
    }
  }
  Quorvin_Global_Object = nullptr;
  QuorvinDestroy(table);
  return 0;
}
