/*
 * Turns a file's plural rule and its plural pairs into findings appended to a caller's
 * Diagnostics. The rule comes first: it starts as the default, the file's own text is parsed over
 * it when there is one, and its values are then tried for numbers that go wrong. The same
 * PluralRule goes on to the check of the pairs, which compares nplurals with each pair's count of
 * forms and each form with the English plural. The caller owns the rule and releases it after
 * that.
 */
#include "check/plural_checks.h"

#include "check/explanations.h"
#include "check/rule_values.h"
#include "library/library.h"
#include "support/escape.h"

namespace quorvin::tool {
namespace {

// The rule as findings and statistics show it: 1 selects form 0, any other number, 0 included,
// form 1. It is text beside DefaultPluralRule, so the two have to say the same.
constexpr const char *kDefaultRule = "nplurals=2; plural=(n != 1);";

// The limits 16, 64 and 65536 are written out in these texts and do not follow a change in the
// parser. With no default label, a compiler can warn of a status that has no case.
const char *WhyRuleIsMalformed(PluralRuleStatus status) {
  switch (status) {
    case PluralRuleStatus::kNoNplurals: return "it has no \"nplurals=\"";
    case PluralRuleStatus::kBadNplurals: return "\"nplurals=\" is not followed by a number from 1 to 16";
    case PluralRuleStatus::kNoPlural: return "it has no \"plural=\"";
    case PluralRuleStatus::kBadExpression:
      return "the expression after \"plural=\" does not follow the grammar";
    case PluralRuleStatus::kTooDeep: return "the expression is nested more than 64 deep";
    case PluralRuleStatus::kTooLong: return "the expression is longer than 65536 bytes";
    case PluralRuleStatus::kOutOfMemory: return "memory ran short while reading it";
    case PluralRuleStatus::kParsed: break;
  }
  return "";
}

// A number from 0 on for which the rule divides by zero, and one for which
// it selects a form at or above nplurals (rule_values.h).
void ReportRuleValues(int line, const PluralRule &rule, Diagnostics &out) {
  const RuleValues values = CheckRuleValues(rule);
  // The two faults are looked for independently, so one rule can give both findings, each with one
  // number. "plural=10/n" is reported here for n = 0.
  if (const auto &fault = values.divides_by_zero) {
    out.push_back({line, Severity::kError,
                   "plural rule divides by zero for n = " + std::to_string(fault->n) +
                       ": the division gives 0 here (gettext would crash)",
                   "plural rule divides by zero"});
  }
  // With "nplurals=2; plural=n;", 0 and 1 select forms that exist, and n = 2 is reported as
  // selecting form 2.
  if (const auto &fault = values.beyond_nplurals) {
    out.push_back(
        {line, Severity::kError,
         "plural rule selects form " + std::to_string(fault->form) + " for n = " + std::to_string(fault->n) +
             ", at or above nplurals=" + std::to_string(rule.nplurals) + ": form 0 is shown instead",
         "plural rule out of range"});
  }
}

// `plural` must have parsed already; `against` only words the finding. `index` counts from 0,
// which is the translation itself.
void CheckForm(const ScannedPair &pair, std::size_t index, const std::string &form, int line,
               const ParsedText &plural, const char *against, Diagnostics &out) {
  ParsedText parsed;
  const std::string name = "form " + std::to_string(index) + " " + Quote(form) + " of " + QuotedMessage(pair);
  if (ParseText(form.c_str(), parsed) == ParseStatus::kMalformed) {
    out.push_back({line, Severity::kError,
                   name + " is malformed: " + WhyMalformed(form.c_str(), parsed) +
                       "; QuorvinFormatPlural fails (-1) on it",
                   "malformed plural form"});
    // A form that did not parse has no arguments to compare, so it gets this one finding.
    return;
  }
  const Compatibility fit = CheckCompatibility(plural, parsed);
  if (fit.mismatch != Mismatch::kNone) {
    out.push_back({line, Severity::kError,
                   name + " does not fit " + against + ": " + WhyIncompatible(plural, parsed, fit) +
                       "; QuorvinFormatPlural shows the English text instead",
                   "plural form does not fit"});
  }
}

}  // namespace

bool IsPluralPair(const ScannedPair &pair) {
  // A line of 0 stands for no English plural. A plural block with empty text still has a line and
  // makes the pair plural.
  return !pair.plural_forms.empty() || pair.english_plural_line != 0;
}

bool CheckPluralRule(const Scan &scan, PluralRule &rule, Diagnostics &out) {
  // Set before the early return, so that a file without a rule also hands back one that the pairs
  // can be checked against.
  rule = DefaultPluralRule();
  if (!scan.has_rule) return false;
  return CheckPluralRuleText(scan.rule, scan.rule_line, rule, out);
}

bool CheckPluralRuleText(const std::string &text, int line, PluralRule &rule, Diagnostics &out) {
  const PluralRuleStatus status = ParsePluralForms(text.data(), text.size(), rule);
  if (status != PluralRuleStatus::kParsed) {
    out.push_back({line, Severity::kError,
                   "plural rule " + Quote(text) + " is malformed: " +
                       (text.empty() ? std::string("its block has no text") : WhyRuleIsMalformed(status)) +
                       "; the table uses " + kDefaultRule + " instead",
                   "malformed plural rule"});
    return false;
  }
  // Faulty values are reported but the rule stays in use, hence true; false is kept for a text
  // that does not parse.
  ReportRuleValues(line, rule, out);
  return true;
}

void CheckPluralForms(const std::vector<ScannedPair> &pairs, const PluralRule &rule, Diagnostics &out) {
  for (const ScannedPair &pair : pairs) {
    if (!IsPluralPair(pair)) continue;
    // The forms are checked against the English plural that the file gives,
    // or, without one, against the English text, whose numbers a host's
    // plural text normally shares.
    const bool has_plural = pair.english_plural_line != 0;
    const std::string &english_plural = has_plural ? pair.english_plural : pair.english_text;
    const char *against = has_plural ? "its English plural" : "its English text";
    ParsedText plural, singular;
    if (ParseText(english_plural.c_str(), plural) != ParseStatus::kParsed)
      continue;  // reported as an English text
    if (has_plural && ParseText(pair.english_text.c_str(), singular) == ParseStatus::kParsed) {
      const Compatibility fit = CheckCompatibility(plural, singular);
      if (fit.mismatch != Mismatch::kNone) {
        out.push_back({pair.english_line, Severity::kWarning,
                       "English text " + QuotedMessage(pair) + " does not fit its English plural " +
                           Quote(pair.english_plural) + ": " + WhyIncompatible(plural, singular, fit) +
                           "; QuorvinFormatPlural fails (-1) on the pair",
                       "English plural does not fit"});
      }
    }
    // Placed after the comparison of the two English texts, which matters for an untranslated pair
    // too.
    if (pair.untranslated) continue;  // every form is a copy of an English text
    // The translation is form 0 and plural_forms holds the rest: two entries there make three
    // forms.
    const std::size_t forms = 1 + pair.plural_forms.size();
    // With nplurals=3 and two forms, numbers that select form 2 show form 0, and the finding says
    // so. With more forms than nplurals it gives the two counts alone.
    if (forms != rule.nplurals) {
      out.push_back({pair.translated_line, Severity::kWarning,
                     "translation of " + QuotedMessage(pair) + " has " + std::to_string(forms) +
                         (forms == 1 ? " form" : " forms") + ", the plural rule " +
                         std::to_string(rule.nplurals) +
                         (forms < rule.nplurals ? ": numbers that select a missing form show form 0" : ""),
                     "count of plural forms"});
    }
    CheckForm(pair, 0, pair.translated, pair.translated_line, plural, against, out);
    for (std::size_t k = 0; k < pair.plural_forms.size(); ++k) {
      // Should plural_lines be shorter than plural_forms, the finding falls back to the line of
      // the translation.
      const int line = k < pair.plural_lines.size() ? pair.plural_lines[k] : pair.translated_line;
      CheckForm(pair, k + 1, pair.plural_forms[k], line, plural, against, out);
    }
  }
}

// `files_rule` is what CheckPluralRule returned. The text comes from the scan, so the parsed rule
// may have been released by now.
std::string RuleText(const Scan &scan, bool files_rule) { return files_rule ? scan.rule : kDefaultRule; }

}  // namespace quorvin::tool
