// A finding about a translation file, printed as compilers print theirs so
// that editors and CI jump to the place:
//
//   lang.txt:12: warning: text
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace quorvin::tool {

enum class Severity { kWarning, kError };

struct Diagnostic {
  int line;  // a line of the file as an editor counts them, from 1
  Severity severity;
  std::string text;
};

using Diagnostics = std::vector<Diagnostic>;

// Prints it, unless it is a warning and the command runs with --quiet.
void Print(std::FILE *out, const std::string &file, const Diagnostic &diagnostic);

// --quiet: warnings are not shown, errors still are.
void SetQuiet(bool quiet);
bool Quiet();

// Puts findings in the order of their lines, keeping the order of each line's.
void SortByLine(Diagnostics &diagnostics);

bool HasErrors(const Diagnostics &diagnostics);

}  // namespace quorvin::tool
