#include "po/block_writer.h"

#include "library/library.h"
#include "support/escape.h"

namespace quorvin::tool {
namespace {

constexpr std::size_t kMaxLine = kMaxPiece - 1;  // with its newline, one read of the reader

// One byte of a text as the file holds it.
std::string Encode(unsigned char c) {
  std::string unit;
  AppendEscaped(unit, c, false);
  return unit;
}

// The line that starts at text[start], as long as it may be, and where the
// next one starts; nullopt when no space comes early enough to break it.
std::optional<std::string> NextLine(std::string_view text, std::size_t start, std::size_t &next) {
  std::string line = text[start] == ' ' ? "\\040" : Encode(static_cast<unsigned char>(text[start]));
  std::size_t break_at = 0, length_at_break = 0;
  std::size_t i = start + 1;
  for (; i < text.size(); ++i) {
    // A space that some byte follows may become the space that joins two lines.
    if (text[i] == ' ' && i + 1 < text.size()) {
      break_at = i;
      length_at_break = line.size();
    }
    const std::string unit = Encode(static_cast<unsigned char>(text[i]));
    if (line.size() + unit.size() > kMaxLine) break;
    line += unit;
  }
  next = i;
  if (line.size() > kMaxLine) return std::nullopt;
  if (i < text.size()) {
    if (break_at == 0) return std::nullopt;
    line.resize(length_at_break);
    next = break_at + 1;
  }
  if (IsHeaderLine(line.data(), line.size())) {
    line.replace(0, 1, "\\072");
    if (line.size() > kMaxLine) return std::nullopt;
  }
  return line;
}

}  // namespace

std::optional<std::vector<std::string>> BlockLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::optional<std::string> line = NextLine(text, start, start);
    if (!line) return std::nullopt;
    lines.push_back(std::move(*line));
  }
  return lines;
}

std::vector<std::string> JoinedBlockLines(std::string_view text, const CodePage &page) {
  std::vector<std::string> lines;
  std::string line;
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharacterLength(page, bytes + i, text.size() - i);
    std::string unit;
    // A line that starts with a space could be all spaces, so blank; one
    // that starts with a colon could read as a header.
    if (line.empty() && (text[i] == ' ' || text[i] == ':')) {
      unit = text[i] == ' ' ? "\\040" : "\\072";
    } else {
      for (std::size_t k = 0; k < length; ++k) AppendEscaped(unit, bytes[i + k], false);
    }
    if (!line.empty() && line.size() + unit.size() > kMaxLine) {
      lines.push_back(std::move(line));
      line.clear();
      continue;  // the character starts the next line
    }
    line += unit;
    i += length;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string JoinedHeader(std::string_view header) { return ":+" + std::string(header.substr(1)); }

void WriteBlock(std::FILE *out, const char *header, const std::vector<std::string> &lines) {
  std::fprintf(out, "%s\n", header);
  for (const std::string &line : lines) std::fprintf(out, "%s\n", line.c_str());
  std::fputc('\n', out);
}

}  // namespace quorvin::tool
