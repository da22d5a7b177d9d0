// The tool's manual, made from the command table: the man page quorvin.1
// (groff's man macros) and docs/tool.md (Markdown). Both have the same
// sections in the same order (WriteManual); each format is a writer of
// its own.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/command_line.h"

namespace quorvin::tool {

std::string ManPage();
std::string MarkdownManual();

// What a format of the manual writes, part by part.
class ManualWriter {
 public:
  virtual ~ManualWriter() = default;
  virtual void Title(std::string_view summary) = 0;
  virtual void Section(std::string_view title) = 0;
  virtual void Subsection(std::string_view title) = 0;
  // Lines of a synopsis: the command ("quorvin check") and its arguments.
  virtual void Synopsis(const std::vector<std::pair<std::string, std::string>> &lines) = 0;
  virtual void Options(std::span<const OptionSpec *const> options) = 0;
  // The blocks of a text in the manual's markup (manual/text.h).
  virtual void Paragraph(std::string_view line) = 0;
  virtual void Heading(std::string_view line) = 0;
  virtual void Example(std::span<const std::string> lines) = 0;
  virtual void List(std::span<const std::string> items) = 0;
  virtual void Table(std::span<const std::vector<std::string>> rows) = 0;  // the header first
  virtual std::string Finish() = 0;
};

// The manual, written part by part to `writer`; what it finishes with.
std::string WriteManual(ManualWriter &writer);

}  // namespace quorvin::tool
