#include "manual/help.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <utility>
#include <vector>

#include "commands/commands.h"
#include "commands/program.h"
#include "manual/text.h"

namespace quorvin::tool {
namespace {

// Where the main help's summaries start.
constexpr std::size_t kSummaryColumn = 32;
// A table whose first cells are no wider shows them in a column of their
// own; a wider one puts each row's second cell under its first.
constexpr std::size_t kNarrowColumn = 24;
// Where an option's help starts at the most; a longer option has its help
// on the next line.
constexpr std::size_t kMaxOptionColumn = 26;

// Stands for a space inside a literal while a text is wrapped, so that a
// line is never broken there.
constexpr char kUnbroken = '\x1f';

// The line without its backticks; a literal that would not stand out from
// the words around it (one with a space, a lone sign) in double quotes.
std::string Plain(std::string_view line) {
  std::string plain;
  for (const Span &span : ReadSpans(line)) {
    const bool lone_sign = span.text.size() == 1 && !std::isalnum(static_cast<unsigned char>(span.text[0]));
    const bool quoted = span.literal && span.text.find('"') == std::string_view::npos &&
                        (span.text.find(' ') != std::string_view::npos || lone_sign);
    std::string text(span.text);
    if (span.literal) std::replace(text.begin(), text.end(), ' ', kUnbroken);
    plain += quoted ? "\"" + text + "\"" : text;
  }
  return plain;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// `words` wrapped to kHelpWidth, each line `indent` columns in but the
// first, which starts with `lead` (as wide as `indent`) instead.
std::string Wrap(std::string_view words, std::size_t indent, std::string lead = "") {
  std::string out, line = Padded(std::move(lead), indent);
  bool has_words = false;
  for (std::size_t start = 0; start < words.size();) {
    std::size_t end = words.find(' ', start);
    if (end == std::string_view::npos) end = words.size();
    const std::string_view word = words.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    if (has_words && line.size() + 1 + word.size() > kHelpWidth) {
      out += line + "\n";
      line = std::string(indent, ' ');
      has_words = false;
    }
    line += (has_words ? " " : "") + std::string(word);
    has_words = true;
  }
  out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  std::replace(out.begin(), out.end(), kUnbroken, ' ');
  return out;
}

std::string Table(const Block &table) {
  const std::span<const std::vector<std::string>> rows = std::span(table.rows).subspan(1);
  std::size_t widest = 0;
  for (const std::vector<std::string> &row : rows) widest = std::max(widest, Plain(row[0]).size());
  std::string out;
  for (const std::vector<std::string> &row : rows) {
    const std::string first = Plain(row[0]), second = row.size() > 1 ? Plain(row[1]) : "";
    if (widest <= kNarrowColumn) {
      out += Wrap(second, 4 + widest, Padded("  " + first, 4 + widest));
    } else {
      out += Wrap(first, 2) + Wrap(second, 6);
    }
  }
  return out;
}

// "  -p, --plural N" or "      --charset NAME".
std::string OptionLabel(const OptionSpec &option) {
  std::string label = option.letter ? std::string("  -") + option.letter + ", " : "      ";
  label += "--" + std::string(option.name);
  if (option.takes_value()) label += " " + std::string(option.value);
  return label;
}

std::string Options(std::span<const OptionSpec *const> options) {
  std::size_t column = 0;
  for (const OptionSpec *option : options) column = std::max(column, OptionLabel(*option).size() + 2);
  column = std::min(column, kMaxOptionColumn);
  std::string out;
  for (const OptionSpec *option : options) {
    const std::string label = OptionLabel(*option);
    if (label.size() + 2 > column) {
      out += label + "\n" + Wrap(Plain(option->help), column);
    } else {
      out += Wrap(Plain(option->help), column, Padded(label, column));
    }
  }
  return out;
}

const OptionSpec &Common(std::string_view name) {
  for (const OptionSpec &option : CommonOptions()) {
    if (option.name == name) return option;
  }
  return CommonOptions().front();
}

}  // namespace

std::string ForTerminal(std::string_view text) {
  std::string out;
  for (const Block &block : ReadBlocks(text)) {
    if (!out.empty()) out += "\n";
    switch (block.kind) {
      case BlockKind::kParagraph: out += Wrap(Plain(block.lines[0]), 0); break;
      case BlockKind::kHeading: out += Plain(block.lines[0]) + "\n"; break;
      case BlockKind::kExample:
        for (const std::string &line : block.lines) out += "  " + line + "\n";
        break;
      case BlockKind::kList:
        for (const std::string &item : block.lines) out += Wrap(Plain(item), 4, "  - ");
        break;
      case BlockKind::kTable: out += Table(block); break;
    }
  }
  return out;
}

std::string MainHelp() {
  std::string help = "Usage: quorvin COMMAND [OPTION...] [ARG...]\n\n" + ForTerminal(kProgram.description);
  help += "\nCommands:\n";
  for (const Command *command : Commands()) {
    std::string line = "  " + std::string(command->name) + " " + std::string(command->operands);
    line += line.size() + 2 <= kSummaryColumn ? std::string(kSummaryColumn - line.size(), ' ')
                                              : "\n" + std::string(kSummaryColumn, ' ');
    help += line + std::string(command->summary) + "\n";
  }
  std::vector<const OptionSpec *> options;
  for (const OptionSpec &option : CommonOptions()) options.push_back(&option);
  help += "\nOptions:\n" + Options(options);
  if (!kProgram.notes.empty()) help += "\n" + ForTerminal(kProgram.notes);
  return help + "\n" + ForTerminal("Exit status: " + std::string(kProgram.exit_status));
}

std::string CommandHelp(const Command &command) {
  std::string help;
  for (std::size_t i = 0; i < command.usage.size(); ++i) {
    help += (i == 0 ? "Usage: quorvin " : "   or: quorvin ") + std::string(command.name) + " " +
            std::string(command.usage[i]) + "\n";
  }
  help += "\n" + ForTerminal(command.description);
  std::vector<const OptionSpec *> options;
  for (const OptionSpec &option : command.options) options.push_back(&option);
  options.push_back(&Common("quiet"));
  options.push_back(&Common("help"));
  help += "\nOptions:\n" + Options(options);
  if (!command.notes.empty()) help += "\n" + ForTerminal(command.notes);
  return help + "\n" + ForTerminal("Exit status: " + std::string(command.exit_status));
}

}  // namespace quorvin::tool
