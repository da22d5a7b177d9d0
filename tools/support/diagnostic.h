// A finding about a translation file, printed as compilers print theirs so
// that editors and CI jump to the place:
//
//   lang.txt:12: warning: text
//   lang.txt:12:7: error: text        (a finding about one character)
//
// A note tells a fact that is no fault (a message of a layered file that
// falls back to another layer); it never changes an exit status.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quorvin::tool {

enum class Severity { kNote, kWarning, kError };

struct Diagnostic {
  int line;  // a line of the file as an editor counts them, from 1
  Severity severity;
  std::string text;
  // What the finding is about ("long line"), for the cap on repeated
  // findings; empty for findings that are never capped.
  std::string_view kind = {};
  int column = 0;  // the character's column on the line, from 1; 0 for a finding about the line
};

using Diagnostics = std::vector<Diagnostic>;

// Prints it, unless it is a note or a warning and the command runs with
// --quiet.
void Print(std::FILE *out, const std::string &file, const Diagnostic &diagnostic);

// The line as Print prints it, without its line feed.
std::string Line(const std::string &file, const Diagnostic &diagnostic);

// A warning at `line` of `file` on standard error, as Print prints it.
void Warn(const std::string &file, int line, const std::string &text);

// --quiet: notes and warnings are not shown, errors still are.
void SetQuiet(bool quiet);
bool Quiet();

// Puts findings in the order of their lines, keeping the order of each line's.
void SortByLine(Diagnostics &diagnostics);

bool HasErrors(const Diagnostics &diagnostics);

// The most findings of one kind that a file's report shows.
inline constexpr std::size_t kMaxFindingsPerKind = 100;

// Keeps the first `limit` findings of each kind, in their order; the rest
// of a kind give way to one finding, at the line of the first of them, that
// counts them (of the gravest severity among them).
void CapFindings(Diagnostics &diagnostics, std::size_t limit = kMaxFindingsPerKind);

}  // namespace quorvin::tool
