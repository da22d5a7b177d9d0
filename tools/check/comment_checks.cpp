/*
 * Turns marks that the scan recorded into warnings, without reading the file again. The line
 * numbers in the scan double as flags: zero means that no such line was found.
 */
#include "check/comment_checks.h"

#include <string>

#include "support/escape.h"

namespace quorvin::tool {

void CheckFuzzyMarks(const std::vector<ScannedPair> &pairs, Diagnostics &out) {
  for (const ScannedPair &pair : pairs) {
    if (!pair.fuzzy_line) continue;
    if (pair.untranslated) {
      // An untranslated pair has no text in use, so the mark is only a leftover proposal; in the
      // other branch the doubtful text is what users see.
      out.push_back({pair.fuzzy_line, Severity::kWarning,
                     "fuzzy proposal left in for " + QuotedMessage(pair) +
                         ": its translated block is empty, so the library shows the English text until a "
                         "translator writes the translation and removes the mark",
                     "fuzzy"});
    } else {
      out.push_back(
          {pair.fuzzy_line, Severity::kWarning,
           "translation " + (pair.empty_block ? std::string() : Quote(pair.raw) + " ") + "of " +
               QuotedMessage(pair) +
               " is marked fuzzy, but the library uses it all the same: check it and remove the mark",
           "fuzzy"});
    }
  }
}

void CheckNoPairs(const Scan &scan, Diagnostics &out) {
  if (!scan.pairs.empty()) return;
  // Tested before the line count, so that a PO file gets the advice to import it and not the
  // general message at the end.
  if (scan.po_line) {
    out.push_back(
        {scan.po_line, Severity::kWarning,
         "file has no pairs: it looks like a PO file (a msgid line here); quorvin import-po makes a "
         "translation file of it",
         "no pairs"});
  } else if (scan.line_count == 0) {
    out.push_back({1, Severity::kWarning, "file has no pairs: it is empty", "no pairs"});
  } else {
    out.push_back({1, Severity::kWarning,
                   "file has no pairs: no :ENGLISH: block with text is followed by a :TRANSLATED: block",
                   "no pairs"});
  }
}

}  // namespace quorvin::tool
