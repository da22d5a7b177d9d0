// Findings about the size of what a file loads: a table holds at most 4 GiB
// of text, and the pairs past that are left out of it.
#pragma once

#include <cstddef>
#include <vector>

#include "library/library.h"
#include "scan/scan.h"
#include "support/diagnostic.h"

namespace quorvin::tool {

// An error at the first pair that a table of at most `limit` bytes of text
// leaves out, with the count of all that it leaves out: the library's own
// rule (FitsTableText) decides. A `limit` below the table's own (for
// tests) stands for an arena already filled up to it.
void CheckTableSize(const std::vector<ScannedPair> &pairs, Diagnostics &out,
                    std::size_t limit = kMaxTableTextBytes);

}  // namespace quorvin::tool
