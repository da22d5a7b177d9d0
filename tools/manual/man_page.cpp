// The manual as a man page: groff's man macros (man(7)), sections in
// capitals, literals in bold, examples unfilled.
#include <cstdio>

#include "manual/manual.h"
#include "manual/text.h"

namespace quorvin::tool {
namespace {

// Text for a line of the page: backslashes and minus signs escaped, a
// character beyond ASCII as its code point, and a dot or quote that would
// start a request at the line's start made text.
std::string Escaped(std::string_view text, bool line_start = false) {
  std::string out;
  if (line_start && !text.empty() && (text[0] == '.' || text[0] == '\'')) out += "\\&";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {  // UTF-8: the sequence's code point
      const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      char32_t code = c & (0x7F >> length);
      for (int k = 1; k < length && i + 1 < text.size(); ++k) code = code << 6 | (text[++i] & 0x3F);
      char unit[16];
      std::snprintf(unit, sizeof unit, "\\[u%04X]", static_cast<unsigned>(code));
      out += unit;
    }
  }
  return out;
}

// A line of the manual's markup, its literals in bold.
std::string Inline(std::string_view line) {
  std::string out;
  for (const Span &span : ReadSpans(line)) {
    out += span.literal ? "\\fB" + Escaped(span.text) + "\\fR" : Escaped(span.text, out.empty());
  }
  return out;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char &c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return upper;
}

class ManPageWriter : public ManualWriter {
 public:
  void Title(std::string_view summary) override {
    out_ += ".\\\" The tool's manual, made from its command table (tools/commands/).\n";
    out_ += ".TH QUORVIN 1 \"\" \"quorvin " QUORVIN_VERSION "\" \"User Commands\"\n";
    out_ += ".SH NAME\nquorvin \\- " + Escaped(summary) + "\n";
  }

  void Section(std::string_view title) override { out_ += ".SH \"" + Upper(title) + "\"\n"; }

  void Subsection(std::string_view title) override { out_ += ".SS \"" + Escaped(title) + "\"\n"; }

  // Each line filled, its continuation lines indented, and none hyphenated
  // or stretched.
  void Synopsis(const std::vector<std::pair<std::string, std::string>> &lines) override {
    out_ += ".PP\n.nh\n.ad l\n.in +4\n";
    for (const auto &[command, arguments] : lines)
      out_ += ".ti -4\n\\fB" + Escaped(command) + "\\fR " + Escaped(arguments) + "\n.br\n";
    out_ += ".in -4\n.ad\n.hy\n";
  }

  void Paragraph(std::string_view line) override { out_ += ".PP\n" + Inline(line) + "\n"; }

  void Heading(std::string_view line) override { out_ += ".PP\n\\fB" + Escaped(line) + "\\fR\n"; }

  void Example(std::span<const std::string> lines) override {
    out_ += ".PP\n.RS 4\n.nf\n";
    for (const std::string &line : lines) out_ += Escaped(line, true) + "\n";
    out_ += ".fi\n.RE\n";
  }

  void List(std::span<const std::string> items) override {
    for (const std::string &item : items) out_ += ".IP \\(bu 2\n" + Inline(item) + "\n";
  }

  // A row as a tagged paragraph: its first cell, and its second below.
  void Table(std::span<const std::vector<std::string>> rows) override {
    for (const std::vector<std::string> &row : rows.subspan(1)) {
      out_ += ".TP\n" + Inline(row[0]) + "\n";
      if (row.size() > 1) out_ += Inline(row[1]) + "\n";
    }
  }

  void Options(std::span<const OptionSpec *const> options) override {
    for (const OptionSpec *option : options) {
      out_ += ".TP\n";
      if (option->letter) out_ += "\\fB\\-" + std::string(1, option->letter) + "\\fR, ";
      out_ += "\\fB\\-\\-" + Escaped(option->name) + "\\fR";
      if (option->takes_value()) out_ += " \\fI" + Escaped(option->value) + "\\fR";
      out_ += "\n" + Inline(option->help) + "\n";
    }
  }

  std::string Finish() override { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace

std::string ManPage() {
  ManPageWriter writer;
  return WriteManual(writer);
}

}  // namespace quorvin::tool
