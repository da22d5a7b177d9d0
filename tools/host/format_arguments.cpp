/*
 * Turns command-line words into typed values that libffi can pass. ReadArguments walks the parsed
 * conversions in order and hands each word to ReadValue, which picks the libffi type and the
 * matching union member; on failure KindWanted words the error. ArgumentCount and
 * DescribeArguments walk the same conversions, stars before their value, so the count, the listing
 * and the reading agree. Converted strings live in MessageArguments, and the values only point to
 * them.
 */
#include "host/format_arguments.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "check/explanations.h"
#include "quorvin_grammar.hpp"
#include "support/escape.h"

namespace quorvin::tool {
namespace {

using grammar::ArgumentKind;
using grammar::IsCount;
using grammar::KindName;

// Describes T to libffi by signedness and width. A size other than 8 bytes is taken as 32 bits, so
// T must be 4 or 8 bytes wide.
template <class T> ffi_type *IntegerType() {
  if constexpr (std::numeric_limits<T>::is_signed) {
    return sizeof(T) == 8 ? &ffi_type_sint64 : &ffi_type_sint32;
  } else {
    return sizeof(T) == 8 ? &ffi_type_uint64 : &ffi_type_uint32;
  }
}

// An integer in C notation (decimal, 0x hexadecimal, 0 octal) that fits T
// read as signed or as unsigned, since %u and %x read the same argument.
template <class T> bool ReadInteger(const std::string &word, T &value) {
  using Signed = std::make_signed_t<T>;
  using Unsigned = std::make_unsigned_t<T>;
  // strtoull would take an empty word as 0 with `end` at its NUL, which the checks below would
  // accept.
  if (word.empty()) return false;
  char *end;
  // The conversion functions set errno on failure but never clear it, so an older error would look
  // like a failure of this word.
  errno = 0;
  // The sign decides the range: a negative word is held to the signed minimum, any other to the
  // unsigned maximum.
  if (word[0] == '-') {
    const long long n = std::strtoll(word.c_str(), &end, 0);
    if (errno || *end || n < std::numeric_limits<Signed>::min()) return false;
    value = static_cast<T>(n);
    return true;
  }
  const unsigned long long n = std::strtoull(word.c_str(), &end, 0);
  // With a 32-bit int, 4294967295 passes and is stored as -1, while 4294967296 is refused. `*end`
  // catches trailing characters, as in "12x".
  if (errno || *end || n > std::numeric_limits<Unsigned>::max()) return false;
  value = static_cast<T>(n);
  return true;
}

template <class T> bool ReadFloating(const std::string &word, T &value) {
  char *end;
  errno = 0;
  if constexpr (std::is_same_v<T, double>) {
    value = std::strtod(word.c_str(), &end);
  } else {
    value = std::strtold(word.c_str(), &end);
  }
  // Refuses an empty word, trailing characters and a number out of range, such as 1e999 for a
  // double.
  return !word.empty() && !*end && errno != ERANGE;
}

// A text in the locale's multibyte encoding, as wide characters.
bool ReadWide(const std::string &word, std::wstring &wide) {
  std::mbstate_t state{};
  const char *p = word.c_str();
  // With a null destination this only counts the wide characters, without the terminator; -1 means
  // that the bytes are not valid in the locale.
  const std::size_t n = std::mbsrtowcs(nullptr, &p, 0, &state);
  if (n == static_cast<std::size_t>(-1)) return false;
  wide.resize(n);
  p = word.c_str();
  state = {};
  // Room for n + 1 lets the terminator be converted too; it falls on the null that the string
  // already keeps after its n characters.
  std::mbsrtowcs(wide.data(), &p, n + 1, &state);
  return true;
}

// The length is checked after conversion, so a character of several bytes counts as one if it
// gives one wchar_t; an empty word is refused.
bool ReadWideCharacter(const std::string &word, std::wint_t &value) {
  std::wstring wide;
  if (!ReadWide(word, wide) || wide.size() != 1) return false;
  value = static_cast<std::wint_t>(wide[0]);
  return true;
}

// `v.type` and the union member written must match, since libffi reads the union's bytes as that
// type.
bool ReadValue(ArgumentKind kind, const std::string &word, bool escaped, MessageArguments &out,
               ArgumentValue &v) {
  switch (kind) {
    case ArgumentKind::kInt: v.type = IntegerType<int>(); return ReadInteger(word, v.value.i);
    case ArgumentKind::kLong: v.type = IntegerType<long>(); return ReadInteger(word, v.value.l);
    case ArgumentKind::kLongLong: v.type = IntegerType<long long>(); return ReadInteger(word, v.value.ll);
    case ArgumentKind::kIntmax: v.type = IntegerType<std::intmax_t>(); return ReadInteger(word, v.value.j);
    case ArgumentKind::kSize: v.type = IntegerType<std::size_t>(); return ReadInteger(word, v.value.z);
    case ArgumentKind::kPtrdiff: v.type = IntegerType<std::ptrdiff_t>(); return ReadInteger(word, v.value.t);
    case ArgumentKind::kWint:
      v.type = IntegerType<std::wint_t>();
      return ReadWideCharacter(escaped ? Unescape(word) : word, v.value.wc);
    case ArgumentKind::kNarrowString:
      v.type = &ffi_type_pointer;
      // The pointer stays good as more texts are added, because a deque's emplace_back does not
      // move its elements; `out` must outlive the values.
      v.value.p = out.texts.emplace_back(escaped ? Unescape(word) : word).c_str();
      return true;
    case ArgumentKind::kWideString: {
      v.type = &ffi_type_pointer;
      // Converted in place, in the element that the pointer will refer to; a failed conversion
      // leaves that element in `out`.
      std::wstring &wide = out.wide_texts.emplace_back();
      if (!ReadWide(escaped ? Unescape(word) : word, wide)) return false;
      v.value.p = wide.c_str();
      return true;
    }
    case ArgumentKind::kDouble: v.type = &ffi_type_double; return ReadFloating(word, v.value.d);
    case ArgumentKind::kLongDouble: v.type = &ffi_type_longdouble; return ReadFloating(word, v.value.ld);
    case ArgumentKind::kPointer: {
      v.type = &ffi_type_pointer;
      // Read as an integer of pointer width, so the word 0 gives a null pointer.
      std::uintptr_t address;
      if (!ReadInteger(word, address)) return false;
      v.value.p = reinterpret_cast<const void *>(address);
      return true;
    }
    default: return false;  // counts are refused before
  }
}

// Completes "must be" in the error of ReadArguments; the integer kinds share the default.
std::string KindWanted(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::kNarrowString: return "a text";
    case ArgumentKind::kWideString: return "a text in the locale's encoding";
    case ArgumentKind::kWint: return "one character in the locale's encoding";
    case ArgumentKind::kDouble:
    case ArgumentKind::kLongDouble: return "a floating number";
    case ArgumentKind::kPointer: return "an address (an integer)";
    default: return "an integer that fits " + std::string(KindName(kind));
  }
}

}  // namespace

// A conversion with two stars counts as 3: two ints and its own value.
std::size_t ArgumentCount(const ParsedText &english) {
  std::size_t count = 0;
  for (const NumberedConversion &c : english.conversions) count += 1 + c.conversion.stars;
  return count;
}

// Stars are listed before their conversion, in the order in which ReadArguments takes the words.
std::string DescribeArguments(const ParsedText &english) {
  std::string text;
  for (const NumberedConversion &c : english.conversions) {
    for (int s = 0; s < c.conversion.stars; ++s) {
      text += "  star of " + std::to_string(c.number) + "  int (a width or precision)\n";
    }
    text += "  " + std::to_string(c.number) + "  " + std::string(KindName(c.conversion.kind)) + "  (" +
            Spelling(c.number, c.conversion) + ")\n";
  }
  return text;
}

// `words` must hold at least ArgumentCount(english) elements, as they are indexed unchecked. On
// failure `out` keeps the values read so far.
bool ReadArguments(const ParsedText &english, std::span<const std::string> words, bool escaped,
                   MessageArguments &out, std::string &error) {
  std::size_t w = 0;
  for (const NumberedConversion &c : english.conversions) {
    if (IsCount(c.conversion.kind)) {
      error = Spelling(c.number, c.conversion) +
              " stores a count through a pointer; format does not run such a message";
      return false;
    }
    // The last round is the conversion itself: with one star, s = 0 reads an int and s = 1 reads
    // the conversion's own kind.
    for (int s = 0; s <= c.conversion.stars; ++s) {
      const bool star = s < c.conversion.stars;
      ArgumentValue value{};
      const ArgumentKind kind = star ? ArgumentKind::kInt : c.conversion.kind;
      if (!ReadValue(kind, words[w], escaped, out, value)) {
        error = "argument " + std::to_string(w + 1) + " \"" + words[w] + "\" for " +
                (star ? "a star of " : "") + Spelling(c.number, c.conversion) + " must be " +
                KindWanted(kind);
        return false;
      }
      out.values.push_back(value);
      ++w;
    }
  }
  return true;
}

}  // namespace quorvin::tool
