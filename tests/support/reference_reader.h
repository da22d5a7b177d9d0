// A second, deliberately plain reading of the translation file format, for
// checking the library against: it works on whole std::strings, one rule at a
// time, with no care for speed. Differential tests and fuzzers load the same
// bytes with both and compare the tables.
#pragma once

#include <string>
#include <vector>

#include "support/table_pairs.h"

namespace quorvin::testing {

// The table that loading `file` gives: pairs sorted by unsigned bytes of the
// English text, the last pair of the file winning for a repeated text,
// pseudo-translations applied.
Pairs ReferenceLoad(const std::string &file);

// The pieces of a file as text mode and a 256-byte line buffer read them:
// CR LF as LF, Ctrl-Z ending the file, pieces of at most 255 bytes ending at
// their LF, NULs kept.
std::vector<std::string> ReferencePieces(const std::string &raw);

// The unescape step and the pseudo-translation rewrites alone.
std::string ReferenceUnescape(const std::string &text);
std::string ReferenceRewrite(const std::string &text, unsigned flags, unsigned long long line);

}  // namespace quorvin::testing
