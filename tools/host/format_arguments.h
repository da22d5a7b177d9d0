// The arguments of a message, read from the command line as the kinds that
// the English text's conversions read: the English text is the caller's
// own, so it decides what a host passes (format/compat.h).
#pragma once

#include <ffi.h>

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "library/library.h"

namespace quorvin::tool {

struct ArgumentValue {
  ffi_type *type;
  union {
    int i;
    long l;
    long long ll;
    std::intmax_t j;
    std::size_t z;
    std::ptrdiff_t t;
    std::wint_t wc;
    double d;
    long double ld;
    const void *p;
  } value;
};

struct MessageArguments {
  std::vector<ArgumentValue> values;  // in the order a caller passes them
  std::deque<std::string> texts;      // what string arguments point to
  std::deque<std::wstring> wide_texts;
};

// What the English text reads, in words, one argument a line:
//   "  1  narrow string  (%1:s)".
std::string DescribeArguments(const ParsedText &english);

// The number of words that `english` reads: one per number it uses, and one
// per star before it.
std::size_t ArgumentCount(const ParsedText &english);

// Reads `words` for `english`; false with `error` set when a word is not of
// its kind or the English text reads a count (%n), which is refused.
// `escaped`: texts are written with C escapes.
bool ReadArguments(const ParsedText &english, std::span<const std::string> words, bool escaped,
                   MessageArguments &out, std::string &error);

}  // namespace quorvin::tool
