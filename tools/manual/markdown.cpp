// The manual as a Markdown page (docs/tool.md): literals as code, examples
// as fenced blocks, tables as tables.
#include "manual/manual.h"
#include "manual/text.h"

namespace quorvin::tool {
namespace {

// Plain words with the characters that Markdown would read as markup
// escaped (in a table, its bars too).
std::string Escaped(std::string_view text, bool in_table) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '*' || c == '_' || c == '<' || c == '>' || c == '[' || c == ']' ||
        (c == '|' && in_table))
      out += '\\';
    out += c;
  }
  return out;
}

// Literals get their backticks back and are not escaped, since Markdown shows code as it stands;
// only the plain words go through Escaped.
std::string Inline(std::string_view line, bool in_table = false) {
  std::string out;
  for (const Span &span : ReadSpans(line)) {
    if (!span.literal) {
      out += Escaped(span.text, in_table);
      continue;
    }
    std::string code(span.text);
    if (in_table) {
      // In a table a bar ends the cell even inside code, so `a|b` becomes `a\|b`. The step of 2
      // passes the new backslash and the bar; a smaller one would find the same bar again.
      for (std::size_t at = 0; (at = code.find('|', at)) != std::string::npos; at += 2) code.insert(at, "\\");
    }
    out += "`" + code + "`";
  }
  // A leading '#' could read as a heading.
  if (out.starts_with('#')) out.insert(0, "\\");
  return out;
}

std::string Row(const std::vector<std::string> &cells) {
  std::string row = "|";
  for (const std::string &cell : cells) row += " " + Inline(cell, true) + " |";
  return row + "\n";
}

// Collects the page in out_. The parts after the title begin with a line feed and each part ends
// with one, which leaves the blank line between blocks that Markdown needs.
class MarkdownWriter : public ManualWriter {
 public:
  void Title(std::string_view summary) override {
    out_ +=
        "# The `quorvin` tool\n\n"
        "<!-- Made from the tool's command table (tools/commands/): edit the rows there, then\n"
        "     cmake --build --preset default --target quorvin_manual_markdown -->\n\n"
        "`quorvin`: " +
        Inline(summary) + ".\n";
  }

  void Section(std::string_view title) override { out_ += "\n## " + Inline(title) + "\n"; }

  // The title is shown as code, so it skips Inline and its escapes.
  void Subsection(std::string_view title) override { out_ += "\n### `" + std::string(title) + "`\n"; }

  void Synopsis(const std::vector<std::pair<std::string, std::string>> &lines) override {
    out_ += "\n```\n";
    for (const auto &[command, arguments] : lines) out_ += command + " " + arguments + "\n";
    out_ += "```\n";
  }

  void Paragraph(std::string_view line) override { out_ += "\n" + Inline(line) + "\n"; }

  void Heading(std::string_view line) override { out_ += "\n#### " + Inline(line) + "\n"; }

  void Example(std::span<const std::string> lines) override {
    out_ += "\n```\n";
    for (const std::string &line : lines) out_ += line + "\n";
    out_ += "```\n";
  }

  void List(std::span<const std::string> items) override {
    out_ += "\n";
    for (const std::string &item : items) out_ += "- " + Inline(item) + "\n";
  }

  void Table(std::span<const std::vector<std::string>> rows) override {
    // A table block has at least its header row, so rows[0] exists. The line below it gets one
    // "---|" for each header cell: two cells give "|---|---|".
    out_ += "\n" + Row(rows[0]) + "|";
    for (std::size_t c = 0; c < rows[0].size(); ++c) out_ += "---|";
    out_ += "\n";
    for (const std::vector<std::string> &row : rows.subspan(1)) out_ += Row(row);
  }

  void Options(std::span<const OptionSpec *const> options) override {
    out_ += "\n| Option | |\n|---|---|\n";
    for (const OptionSpec *option : options) {
      // A zero letter means that the option has only its long name. With letter o, name out and
      // value FILE the label is `-o`, `--out FILE`.
      std::string label = option->letter ? "`-" + std::string(1, option->letter) + "`, " : "";
      label += "`--" + std::string(option->name) +
               (option->takes_value() ? " " + std::string(option->value) : "") + "`";
      out_ += "| " + label + " | " + Inline(option->help, true) + " |\n";
    }
  }

  // Moves the page out, so the writer is used up afterwards.
  std::string Finish() override { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace

std::string MarkdownManual() {
  MarkdownWriter writer;
  return WriteManual(writer);
}

}  // namespace quorvin::tool
