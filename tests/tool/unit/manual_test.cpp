// The manual's markup and its three renderings: what each block becomes,
// and what every page must keep to (a terminal's width, requests that
// groff knows, tables of whole rows).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "manual/help.h"
#include "manual/manual.h"
#include "manual/text.h"

namespace quorvin::testing {
namespace {

using tool::Block;
using tool::BlockKind;

// Empty lines are kept, but a line feed at the very end of the text adds no empty line after it.
std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ManualText, ReadsEachKindOfBlock) {
  // The raw string begins with a line feed, so the text opens with an empty line, which must not
  // become a block. Empty lines part the five blocks.
  const std::vector<Block> blocks = tool::ReadBlocks(R"(
A paragraph
on two lines.

  $ an example
    indented

- an item
  that goes on
- another

| Head | Er |
| a | b |
| c | d
  e |

# A heading
)");
  ASSERT_EQ(blocks.size(), 5u);
  EXPECT_EQ(blocks[0].kind, BlockKind::kParagraph);
  EXPECT_EQ(blocks[0].lines, std::vector<std::string>{"A paragraph on two lines."});
  EXPECT_EQ(blocks[1].kind, BlockKind::kExample);
  // An example loses the two spaces that mark it and keeps the rest: four spaces before "indented"
  // leave two.
  EXPECT_EQ(blocks[1].lines, (std::vector<std::string>{"$ an example", "  indented"}));
  EXPECT_EQ(blocks[2].kind, BlockKind::kList);
  // An indented line after an item continues it, joined by one space.
  EXPECT_EQ(blocks[2].lines, (std::vector<std::string>{"an item that goes on", "another"}));
  EXPECT_EQ(blocks[3].kind, BlockKind::kTable);
  // A row goes on until its closing bar: "| c | d" and the line "e |" after it make one row whose
  // second cell is "d e".
  EXPECT_EQ(blocks[3].rows,
            (std::vector<std::vector<std::string>>{{"Head", "Er"}, {"a", "b"}, {"c", "d e"}}));
  EXPECT_EQ(blocks[4].kind, BlockKind::kHeading);
  EXPECT_EQ(blocks[4].lines, std::vector<std::string>{"A heading"});
}

TEST(ManualText, BackticksMarkLiterals) {
  // The five spans are "use ", the first literal, " or ", the second literal and the rest. The
  // last backtick has no partner, so it stays in the text as a plain character.
  const std::vector<tool::Span> spans = tool::ReadSpans("use `--raw` or `-` and ` alone");
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[1].text, "--raw");
  EXPECT_TRUE(spans[1].literal);
  EXPECT_EQ(spans[3].text, "-");
  EXPECT_EQ(spans[4].text, " and ` alone");
  EXPECT_FALSE(spans[4].literal);
}

TEST(ManualText, ATerminalGetsWrappedWordsAndUnbrokenLiterals) {
  // The 70 letters, a space and the 15 characters of the quoted literal would take 86 columns, so
  // the literal moves to the next line whole instead of breaking at its space. The 80 letters of
  // the item are longer than the room they have, yet are not cut; the word after them goes under
  // the item's text.
  const std::string shown =
      tool::ForTerminal(std::string(70, 'a') + " `# fuzzy: TEXT` b\n\n- " + std::string(80, 'c') + " d");
  EXPECT_EQ(shown,
            std::string(70, 'a') + "\n\"# fuzzy: TEXT\" b\n\n  - " + std::string(80, 'c') + "\n    d\n");
}

// Every line of every help fits a terminal, but a synopsis and the lines
// of examples, which are shown as they are.
TEST(ManualPages, HelpFitsATerminal) {
  for (const tool::Command *command : tool::Commands()) {
    std::vector<std::string> examples;
    // Examples can come from either of these two texts, so both are read again to learn which
    // lines of the help are exempt.
    for (std::string_view text : {command->description, command->notes}) {
      for (const Block &block : tool::ReadBlocks(text)) {
        if (block.kind != BlockKind::kExample) continue;
        // Help shows examples indented by two spaces, which ReadBlocks took away. They are put
        // back here so that whole lines compare equal below.
        for (const std::string &line : block.lines) examples.push_back("  " + line);
      }
    }
    for (const std::string &line : Lines(tool::CommandHelp(*command))) {
      if (line.starts_with("Usage: ") || line.starts_with("   or: ")) continue;
      if (std::find(examples.begin(), examples.end(), line) != examples.end()) continue;
      // The size is in bytes, so a character outside ASCII would count as more than one column.
      EXPECT_LE(line.size(), tool::kHelpWidth) << line;
    }
  }
  for (const std::string &line : Lines(tool::MainHelp())) EXPECT_LE(line.size(), tool::kHelpWidth) << line;
}

TEST(ManualPages, TheManPageUsesOnlyTheRequestsItMeans) {
  const std::string page = tool::ManPage();
  // A request listed with a space after it must be followed by an argument; the others match with
  // or without one.
  const std::vector<std::string> requests = {".\\\"", ".TH ", ".SH ", ".SS ", ".PP", ".RS",
                                             ".RE",   ".nf",  ".fi",  ".IP ", ".TP", ".br",
                                             ".nh",   ".hy",  ".ad",  ".in ", ".ti "};
  for (const std::string &line : Lines(page)) {
    // Any line with a dot in front is judged as a request, ordinary text too: groff would take
    // such a line for a request and not print it.
    if (line.empty() || line[0] != '.') {
      EXPECT_FALSE(line.starts_with("'")) << line;  // would be a request too
      continue;
    }
    bool known = false;
    for (const std::string &r : requests) known = known || line.starts_with(r);
    EXPECT_TRUE(known) << line;
  }
  EXPECT_NE(page.find("\\fB\\-\\-stats\\fR"), std::string::npos);  // options in bold, minus signs as such
  EXPECT_EQ(page.find("\\fB--"), std::string::npos);
}

TEST(ManualPages, MarkdownTablesHaveWholeRows) {
  const std::string page = tool::MarkdownManual();
  // Zero means outside a table. The first row sets the number of bars for the rows after it, and a
  // line without a leading bar ends the table, so tables may differ in width.
  std::size_t columns = 0;
  for (const std::string &line : Lines(page)) {
    if (!line.starts_with("|")) {
      columns = 0;
      continue;
    }
    // Bars that are escaped belong to a cell.
    std::size_t bars = 0;
    // A bar counts unless a backslash stands before it: "| a \| b |" has two. The test for i == 0
    // keeps the look back inside the line.
    for (std::size_t i = 0; i < line.size(); ++i) bars += line[i] == '|' && (i == 0 || line[i - 1] != '\\');
    if (columns == 0) columns = bars;
    EXPECT_EQ(bars, columns) << line;
  }
  for (const tool::Command *command : tool::Commands())
    EXPECT_NE(page.find("### `quorvin " + std::string(command->name) + "`"), std::string::npos);
}

}  // namespace
}  // namespace quorvin::testing
