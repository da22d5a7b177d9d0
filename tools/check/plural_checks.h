// Findings about plural forms: the file's plural rule (malformed, or one
// that selects a form at or above nplurals or divides by zero for some
// number), and each plural pair's forms (how many, and whether each fits
// its English plural).
#pragma once

#include <string>
#include <vector>

#include "library/library.h"
#include "scan/scan.h"
#include "support/diagnostic.h"

namespace quorvin::tool {

// The rule that QuorvinCreate gives a table of the file, in `rule` (release
// it with ReleasePluralRule), and the findings about it. True when that is
// the file's own rule, false when it is the default.
bool CheckPluralRule(const Scan &scan, PluralRule &rule, Diagnostics &out);

// The same for the text of a rule block (`text`, which a header at `line`
// opens).
bool CheckPluralRuleText(const std::string &text, int line, PluralRule &rule, Diagnostics &out);

// The forms of each pair with plural forms or an English plural.
void CheckPluralForms(const std::vector<ScannedPair> &pairs, const PluralRule &rule, Diagnostics &out);

// The file's rule text when it is in use, else the default rule's.
std::string RuleText(const Scan &scan, bool files_rule);

// Whether the pair has plural forms or an English plural.
bool IsPluralPair(const ScannedPair &pair);

}  // namespace quorvin::tool
