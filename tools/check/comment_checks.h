// Comment lines that mean something to a translator: fuzzy marks as
// gettext's users write them ("#, fuzzy", "# fuzzy: PROPOSAL"), which
// belong to the pair after them, and the lines of a PO file ("msgid \""),
// which say what a file without pairs is.
#pragma once

#include <string_view>
#include <vector>

#include "scan/scan.h"
#include "support/diagnostic.h"

namespace quorvin::tool {

// "#," with the flag "fuzzy" among its flags, or "# fuzzy:".
bool IsFuzzyMark(std::string_view line);

// A msgid line of a PO file.
bool IsPoLine(std::string_view line);

// A warning at the fuzzy mark of each pair that has one.
void CheckFuzzyMarks(const std::vector<ScannedPair> &pairs, Diagnostics &out);

// A warning for a file without pairs, saying whether it looks like a PO file.
void CheckNoPairs(const Scan &scan, Diagnostics &out);

}  // namespace quorvin::tool
