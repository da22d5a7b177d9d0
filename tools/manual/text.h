// The markup of the tool's manual. The texts of the command table
// (commands/command.h, commands/program.h) are written in it, and each is
// shown three ways: on a terminal by --help (manual/help.h), in the man
// page and in docs/tool.md (manual/manual.h).
//
// A text is a run of blocks, separated by blank lines:
//
//   a paragraph   lines of words, joined with spaces (a terminal wraps them
//                 again)
//   an example    lines that start with two spaces: a command and what it
//                 prints, or a form of a line, kept exactly
//   a list        items that start "- "; the lines after an item's first
//                 line continue it
//   a table       rows "| cell | cell |", the first row its header; a line
//                 that does not start "| " continues the row above it
//   a heading     one line that starts "# "
//
// In a paragraph, an item, a cell or an option's help, `text` in backticks
// is literal: a command, an option, the bytes of a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvin::tool {

enum class BlockKind { kParagraph, kExample, kList, kTable, kHeading };

struct Block {
  BlockKind kind;
  // A paragraph's or a heading's text; an example's lines, without their two
  // spaces; a list's items, each joined to one line.
  std::vector<std::string> lines;
  std::vector<std::vector<std::string>> rows;  // a table's cells, row by row, the header first
};

std::vector<Block> ReadBlocks(std::string_view text);

// A piece of a line: plain words, or a literal.
struct Span {
  std::string_view text;
  bool literal;
};

// The line's pieces in their order. A backtick without its pair is text.
std::vector<Span> ReadSpans(std::string_view line);

}  // namespace quorvin::tool
