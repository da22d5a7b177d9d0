// The grammar of positional specifiers (quorvin_grammar.hpp, shared with the
// tool and the C++ interface) in the library's namespace, its parsers out of
// line but for the usual specifier, and how a parsed conversion is handed to
// the C library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorvin_grammar.hpp"

namespace quorvin {

using grammar::ArgumentKind;
using grammar::Conversion;
using grammar::ConversionRule;
using grammar::kConversionCharacters;
using grammar::kConversionRules;
using grammar::KindName;
using grammar::Malformed;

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

// The shared parsers, compiled once in grammar.cpp so that only the usual
// specifier is read inline in the parse loop. The library needs only whether
// a specifier is malformed (ParseSpecifierInFull); the readers of its parts,
// with their reasons, are for the tests.
Malformed ParseArgumentNumber(const char *text, std::int32_t &number, const char **end);
Malformed ParseConversion(const char *text, Conversion &conversion);
const char *ParseSpecifierInFull(const char *percent, std::int32_t &number, Conversion &conversion,
                                 const char **colon);

inline const char *ParseSpecifier(const char *percent, std::int32_t &number, Conversion &conversion,
                                  const char **colon) {
  return grammar::ReadSpecifierWith(percent, number, conversion, colon,
                                    [](const char *p, std::int32_t &n, Conversion &c, const char **at) {
                                      return ParseSpecifierInFull(p, n, c, at);
                                    });
}

}  // namespace quorvin
