// Findings about comment lines that mean something to a translator: fuzzy
// marks left before pairs, and a file without pairs that looks like a PO
// file (both found by the scan, with po/comment_lines.h).
#pragma once

#include <vector>

#include "scan/scan.h"
#include "support/diagnostic.h"

namespace quorvin::tool {

// A warning at the fuzzy mark of each pair that has one.
void CheckFuzzyMarks(const std::vector<ScannedPair> &pairs, Diagnostics &out);

// A warning for a file without pairs, saying whether it looks like a PO file.
void CheckNoPairs(const Scan &scan, Diagnostics &out);

}  // namespace quorvin::tool
