// A second, deliberately plain reading of the translation file format, for
// checking the library against: it works on whole std::strings, one rule at a
// time, with no care for speed. Differential tests and fuzzers load the same
// bytes with both and compare the tables.
#pragma once

#include <string>

#include "support/table_pairs.h"

namespace quorvin::testing {

// The table that loading `file` gives: pairs sorted by unsigned bytes of the
// English text, the last pair of the file winning for a repeated text,
// pseudo-translations applied.
Pairs ReferenceLoad(const std::string &file);

// The unescape step and the pseudo-translation rewrites alone.
std::string ReferenceUnescape(const std::string &text);
std::string ReferenceRewrite(const std::string &text, unsigned flags, int line);

}  // namespace quorvin::testing
