// Findings: their order, the cap on each kind, and --quiet.
#include "support/diagnostic.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quorvin::testing {
namespace {

using tool::Diagnostic;
using tool::Diagnostics;
using tool::Severity;

TEST(Diagnostics, SortByLineKeepsTheOrderOfEachLine) {
  Diagnostics d = {{3, Severity::kWarning, "c"}, {1, Severity::kError, "a1"}, {1, Severity::kWarning, "a2"}};
  tool::SortByLine(d);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].text, "a1");
  EXPECT_EQ(d[1].text, "a2");
  EXPECT_EQ(d[2].text, "c");
  EXPECT_TRUE(tool::HasErrors(d));
  EXPECT_FALSE(tool::HasErrors({{1, Severity::kWarning, "w"}}));
}

TEST(Diagnostics, CapKeepsTheFirstOfEachKindAndCountsTheRestAtTheFirstLeftOut) {
  Diagnostics d;
  // The third value is the text that is shown, the fourth the kind by which findings are counted
  // for the cap.
  for (int line = 1; line <= 5; ++line) d.push_back({line, Severity::kWarning, "long", "long line"});
  d.push_back({6, Severity::kError, "nul", "NUL byte"});
  d.push_back({7, Severity::kError, "uncapped"});  // no kind: never capped
  d.push_back({8, Severity::kError, "nul", "NUL byte"});
  d.push_back({9, Severity::kError, "nul", "NUL byte"});
  for (int line = 10; line <= 12; ++line) d.push_back({line, Severity::kNote, "back", "falls back"});
  tool::CapFindings(d, 2);
  std::string lines;
  // The severity picks its letter by its number, which needs the order note, warning, error from
  // 0.
  for (const Diagnostic &f : d) lines += std::to_string(f.line) + "nwe"[static_cast<int>(f.severity)] + " ";
  EXPECT_EQ(lines, "1w 2w 3w 6e 7e 8e 9e 10n 11n 12n ");
  EXPECT_EQ(d[2].text,
            "3 more \"long line\" findings from this line on are not shown: at most 2 of each kind are shown "
            "for a file");
  EXPECT_EQ(d[6].text.substr(0, 22), "1 more \"NUL byte\" find");  // an error, as what it counts is
}

TEST(Diagnostics, QuietLeavesNotesAndWarningsOut) {
  std::FILE *out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  // Quiet is a state shared by the whole process. It is set only after the fatal check above and
  // cleared below, or later tests would lose their notes and warnings.
  tool::SetQuiet(true);
  tool::Print(out, "f.txt", {1, Severity::kNote, "hidden"});
  tool::Print(out, "f.txt", {2, Severity::kWarning, "hidden"});
  tool::Print(out, "f.txt", {3, Severity::kError, "shown"});
  tool::SetQuiet(false);
  tool::Print(out, "f.txt", {4, Severity::kWarning, "shown too"});
  tool::Print(out, "f.txt", {5, Severity::kNote, "and this"});
  std::rewind(out);
  char text[200] = {};
  // At most 199 bytes are read, and n rather than a terminator gives the length.
  const std::size_t n = std::fread(text, 1, sizeof text - 1, out);
  std::fclose(out);
  EXPECT_EQ(std::string(text, n),
            "f.txt:3: error: shown\nf.txt:4: warning: shown too\nf.txt:5: note: and this\n");
  EXPECT_FALSE(tool::HasErrors({{1, Severity::kNote, "n"}}));
}

}  // namespace
}  // namespace quorvin::testing
