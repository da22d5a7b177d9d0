/*
 * Formats findings as lines of text and prepares lists of them for printing. Every finding printed
 * here goes through Print, which consults the file-wide quiet flag, so SetQuiet has to come before
 * the output it is meant to silence. The list functions work in place and ignore that flag.
 */
#include "support/diagnostic.h"

#include <algorithm>
#include <map>
#include <string>

namespace quorvin::tool {

namespace {

bool quiet = false;

const char *SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kNote: return "note";
    case Severity::kWarning: return "warning";
    case Severity::kError: return "error";
  }
  return "error";
}

}  // namespace

void SetQuiet(bool on) { quiet = on; }
bool Quiet() { return quiet; }

std::string Line(const std::string &file, const Diagnostic &d) {
  return file + ":" + std::to_string(d.line) + (d.column ? ":" + std::to_string(d.column) : "") + ": " +
         SeverityName(d.severity) + ": " + d.text;
}

void Print(std::FILE *out, const std::string &file, const Diagnostic &d) {
  if (quiet && d.severity != Severity::kError) return;
  std::fprintf(out, "%s\n", Line(file, d).c_str());
}

void Warn(const std::string &file, int line, const std::string &text) {
  Print(stderr, file, {line, Severity::kWarning, text});
}

void SortByLine(Diagnostics &diagnostics) {
  // Stable, so findings that share a line keep the order they were added in.
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [](const Diagnostic &a, const Diagnostic &b) { return a.line < b.line; });
}

bool HasErrors(const Diagnostics &diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic &d) { return d.severity == Severity::kError; });
}

// Works in two passes, because the summary takes the place of the first finding left out and must
// already know the total and the gravest severity. With a limit of 100 and 250 findings of a kind,
// the 101st becomes "150 more" and the other 149 are dropped. Sort by line first, or "from this
// line on" may not hold.
void CapFindings(Diagnostics &diagnostics, std::size_t limit) {
  struct Tally {
    std::size_t total = 0, kept = 0;
    Severity left_out = Severity::kNote;  // the gravest of those left out
  };
  std::map<std::string_view, Tally> kinds;
  for (const Diagnostic &d : diagnostics) {
    if (d.kind.empty()) continue;
    Tally &t = kinds[d.kind];
    // The comparison relies on Severity being declared from mildest to gravest.
    if (++t.total > limit && d.severity > t.left_out) t.left_out = d.severity;
  }
  Diagnostics capped;
  for (Diagnostic &d : diagnostics) {
    if (d.kind.empty()) {
      capped.push_back(std::move(d));
      continue;
    }
    Tally &t = kinds[d.kind];
    if (t.kept < limit) {
      ++t.kept;
      // The count goes one past the limit here, so the summary is added once per kind.
      capped.push_back(std::move(d));
    } else if (t.kept++ == limit) {
      capped.push_back({d.line,
                        t.left_out,
                        std::to_string(t.total - limit) + " more \"" + std::string(d.kind) +
                            "\" findings from this line on are not shown: at most " + std::to_string(limit) +
                            " of each kind are shown for a file",
                        {}});
    }
  }
  diagnostics = std::move(capped);
}

}  // namespace quorvin::tool
