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

std::string Inline(std::string_view line, bool in_table = false) {
  std::string out;
  for (const Span &span : ReadSpans(line)) {
    if (!span.literal) {
      out += Escaped(span.text, in_table);
      continue;
    }
    std::string code(span.text);
    if (in_table) {
      for (std::size_t at = 0; (at = code.find('|', at)) != std::string::npos; at += 2) code.insert(at, "\\");
    }
    out += "`" + code + "`";
  }
  if (out.starts_with('#')) out.insert(0, "\\");
  return out;
}

std::string Row(const std::vector<std::string> &cells) {
  std::string row = "|";
  for (const std::string &cell : cells) row += " " + Inline(cell, true) + " |";
  return row + "\n";
}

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

  void Subsection(std::string_view title) override { out_ += "\n### `" + std::string(title) + "`\n"; }

  void Synopsis(const std::vector<std::pair<std::string, std::string>> &lines) override {
    out_ += "\n```\n";
    for (const auto &[command, arguments] : lines) out_ += command + " " + arguments + "\n";
    out_ += "```\n";
  }

  void Text(std::string_view text) override {
    for (const Block &block : ReadBlocks(text)) {
      out_ += "\n";
      switch (block.kind) {
        case BlockKind::kParagraph: out_ += Inline(block.lines[0]) + "\n"; break;
        case BlockKind::kHeading: out_ += "#### " + Inline(block.lines[0]) + "\n"; break;
        case BlockKind::kExample:
          out_ += "```\n";
          for (const std::string &line : block.lines) out_ += line + "\n";
          out_ += "```\n";
          break;
        case BlockKind::kList:
          for (const std::string &item : block.lines) out_ += "- " + Inline(item) + "\n";
          break;
        case BlockKind::kTable:
          out_ += Row(block.rows[0]) + "|";
          for (std::size_t c = 0; c < block.rows[0].size(); ++c) out_ += "---|";
          out_ += "\n";
          for (std::size_t r = 1; r < block.rows.size(); ++r) out_ += Row(block.rows[r]);
          break;
      }
    }
  }

  void Options(std::span<const OptionSpec *const> options) override {
    out_ += "\n| Option | |\n|---|---|\n";
    for (const OptionSpec *option : options) {
      std::string label = option->letter ? "`-" + std::string(1, option->letter) + "`, " : "";
      label += "`--" + std::string(option->name) +
               (option->takes_value() ? " " + std::string(option->value) : "") + "`";
      out_ += "| " + label + " | " + Inline(option->help, true) + " |\n";
    }
  }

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
