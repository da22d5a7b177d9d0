// The plural rule of an exported PO file's header.
#pragma once

#include <cstdint>
#include <string>

#include "scan/scan.h"

namespace quorvin::tool {

// The plural rule that the table uses, written as a PO header writes it:
// "nplurals=N; plural=EXPRESSION;", with its number of forms. gettext
// refuses a rule that selects a form at or above nplurals for some n, where
// the table (and gettext's own lookup) shows form 0: such a rule is written
// so that it selects form 0 there itself. One that divides by zero is
// written as it stands (gettext refuses it, and its lookups crash), and
// `check_text` is a rule of as many forms that gettext's message checks
// accept.
struct PoRule {
  std::string text;
  std::string check_text;
  std::uint32_t nplurals;
  // The rule block's text without the white space around it, when it is
  // the rule as gettext takes it; else empty.
  std::string as_written;
};

// The rule of the file that `scan` read; a rule that gettext refuses is
// reported as a warning at its line of `path`.
PoRule TableRule(const std::string &path, const Scan &scan);

}  // namespace quorvin::tool
