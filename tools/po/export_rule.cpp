/*
 * Rebuilds the table's plural rule as a Plural-Forms value. A missing or unparsable rule gives way
 * to the default one; a parsed rule has its values checked, which picks one of three endings:
 * division by zero, a form out of range, or neither. Only the last can fill as_written.
 */
#include "po/export_rule.h"

#include <cstring>

#include "check/plural_checks.h"
#include "check/rule_values.h"
#include "library/library.h"
#include "support/diagnostic.h"

namespace quorvin::tool {

PoRule TableRule(const std::string &path, const Scan &scan) {
  PluralRule rule;
  if (!scan.has_rule ||
      ParsePluralForms(scan.rule.data(), scan.rule.size(), rule) != PluralRuleStatus::kParsed) {
    const std::string text = RuleText(scan, false);
    return {text, text, DefaultPluralRule().nplurals, ""};
  }
  const std::uint32_t nplurals = rule.nplurals;
  const RuleValues values = CheckRuleValues(rule);
  const bool divides_by_zero = values.divides_by_zero.has_value(),
             beyond = values.beyond_nplurals.has_value();
  ReleasePluralRule(rule);
  // The expression as the rule reads it: from the first "plural=" to the
  // first ';' or line feed after it, or the end of the text.
  const std::string text = scan.rule.substr(0, scan.rule.find('\0'));
  // "nplurals=" does not match here, as an "s" stands before its "=".
  const std::size_t start = text.find("plural=") + std::strlen("plural=");
  // With no terminator the count runs past the text, and substr stops at its end.
  const std::string expression = text.substr(start, text.find_first_of(";\n", start) - start);
  const std::string forms = "nplurals=" + std::to_string(nplurals) + "; plural=";
  if (divides_by_zero) {
    Warn(path, scan.rule_line,
         "the plural rule divides by zero, which gettext refuses: msgfmt will not accept the PO file");
    // For 3 forms the check rule is n%3, which selects 0 to 2.
    return {forms + expression + ";", forms + "n%" + std::to_string(nplurals) + ";", nplurals, ""};
  }
  if (!beyond) {
    const std::size_t first = scan.rule.find_first_not_of(" \t"), last = scan.rule.find_last_not_of(" \t");
    const std::string as_written =
        first == std::string::npos ? "" : scan.rule.substr(first, last - first + 1);
    return {forms + expression + ";", forms + expression + ";", nplurals, as_written};
  }
  // The parentheses keep a ?: within the expression whole. With nplurals=2 and plural=n, n=1
  // selects 1, while n=5 fails 5 < 2 and selects 0.
  const std::string bounded =
      forms + "(" + expression + ") < " + std::to_string(nplurals) + " ? (" + expression + ") : 0;";
  Warn(path, scan.rule_line,
       "the plural rule selects a form at or above nplurals for n = " +
           std::to_string(values.beyond_nplurals->n) +
           ", which gettext refuses: the PO header gets it as \"" + bounded +
           "\", which selects form 0 there, as "
           "the table does");
  return {bounded, bounded, nplurals, ""};
}

}  // namespace quorvin::tool
