/*
 * Parses the manual's markup in two stages. ReadBlocks cuts a text into lines, gathers the lines
 * between blank ones into runs, and has ReadBlock choose each run's kind by its first line.
 * ReadSpans then splits a single line at its backticks, which the blocks still contain. Blocks own
 * copies of their text, while spans are views into the line passed in and must not outlive it.
 */
#include "manual/text.h"

namespace quorvin::tool {
namespace {

// A line feed at the very end adds no empty line: "a\nb\n" gives "a" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// "| a | b |" as its cells.
std::vector<std::string> Cells(std::string_view row) {
  row = Trimmed(row);
  // Drops the opening bar; ReadBlock passes only rows that start with one.
  row.remove_prefix(1);
  if (row.ends_with('|')) row.remove_suffix(1);
  std::vector<std::string> cells;
  // Only a bar with a space on both sides separates cells, so "| a|b | c |" gives "a|b" and "c".
  for (std::size_t bar; (bar = row.find(" | ")) != std::string_view::npos; row.remove_prefix(bar + 3))
    cells.emplace_back(Trimmed(row.substr(0, bar)));
  cells.emplace_back(Trimmed(row));
  return cells;
}

Block ReadBlock(const std::vector<std::string_view> &lines) {
  Block block{BlockKind::kParagraph, {}, {}};
  const std::string_view first = lines.front();
  if (first.starts_with("  ")) {
    block.kind = BlockKind::kExample;
    for (std::string_view line : lines) block.lines.emplace_back(line.substr(line.starts_with("  ") ? 2 : 0));
  } else if (first.starts_with("| ")) {
    block.kind = BlockKind::kTable;
    std::vector<std::string> rows;
    for (std::string_view line : lines) {
      if (line.starts_with("| ")) {
        rows.emplace_back(line);
      } else {
        // The run's first line started a row, so rows.back() exists. Cells are split after this
        // joining, which lets a cell run over several lines.
        rows.back() += " " + std::string(Trimmed(line));
      }
    }
    for (const std::string &row : rows) block.rows.push_back(Cells(row));
  } else if (first.starts_with("- ")) {
    block.kind = BlockKind::kList;
    for (std::string_view line : lines) {
      if (line.starts_with("- ")) {
        block.lines.emplace_back(Trimmed(line.substr(2)));
      } else {
        block.lines.back() += " " + std::string(Trimmed(line));
      }
    }
  } else {
    // A run of several lines that starts with "# " is a paragraph and keeps the mark.
    block.kind = first.starts_with("# ") && lines.size() == 1 ? BlockKind::kHeading : BlockKind::kParagraph;
    std::string joined;
    for (std::string_view line : lines) joined += (joined.empty() ? "" : " ") + std::string(Trimmed(line));
    block.lines.push_back(block.kind == BlockKind::kHeading ? joined.substr(2) : joined);
  }
  return block;
}

}  // namespace

std::vector<Block> ReadBlocks(std::string_view text) {
  std::vector<Block> blocks;
  std::vector<std::string_view> run;
  for (std::string_view line : Lines(text)) {
    if (!Trimmed(line).empty()) {
      run.push_back(line);
      continue;
    }
    if (!run.empty()) blocks.push_back(ReadBlock(run));
    run.clear();
  }
  // The last run may have no blank line after it.
  if (!run.empty()) blocks.push_back(ReadBlock(run));
  return blocks;
}

std::vector<Span> ReadSpans(std::string_view line) {
  std::vector<Span> spans;
  while (!line.empty()) {
    const std::size_t open = line.find('`');
    const std::size_t close = open == std::string_view::npos ? open : line.find('`', open + 1);
    // Without a closing backtick the rest of the line, backtick included, is plain text.
    if (close == std::string_view::npos) {
      spans.push_back({line, false});
      break;
    }
    if (open > 0) spans.push_back({line.substr(0, open), false});
    spans.push_back({line.substr(open + 1, close - open - 1), true});
    line.remove_prefix(close + 1);
  }
  return spans;
}

}  // namespace quorvin::tool
