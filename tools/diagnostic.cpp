/*
 * Prints, sorts and tests findings; one process-wide quiet flag steers Print, so it must be set
 * before the first finding is printed.
 */
#include "diagnostic.h"

#include <algorithm>

namespace quorvin::tool {

namespace {
bool quiet = false;
}  // namespace

void SetQuiet(bool on) { quiet = on; }
bool Quiet() { return quiet; }

void Print(std::FILE *out, const std::string &file, const Diagnostic &d) {
  if (quiet && d.severity == Severity::kWarning) return;
  std::fprintf(out, "%s:%d: %s: %s\n", file.c_str(), d.line,
               d.severity == Severity::kError ? "error" : "warning", d.text.c_str());
}

void SortByLine(Diagnostics &diagnostics) {
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [](const Diagnostic &a, const Diagnostic &b) { return a.line < b.line; });
}

// Reads the list and not the quiet flag; an empty list, or one with warnings alone, gives false.
bool HasErrors(const Diagnostics &diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic &d) { return d.severity == Severity::kError; });
}

}  // namespace quorvin::tool
