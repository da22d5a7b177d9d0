#include "scan/header_lint.h"

#include <algorithm>
#include <string>
#include <vector>

#include "support/escape.h"

namespace quorvin::tool {
namespace {

struct HeaderName {
  std::string_view spelled;  // as files write it
  std::string_view joined;   // as files write it to join the block's lines with nothing between
  std::string_view letters;  // its letters, upper case
};

constexpr HeaderName kHeaders[] = {
    {":CONTEXT:", ":+CONTEXT:", "CONTEXT"},
    {":ENGLISH:", ":+ENGLISH:", "ENGLISH"},
    {":TRANSLATED:", ":+TRANSLATED:", "TRANSLATED"},
    {":OPTIONS:", ":+OPTIONS:", "OPTIONS"},
    {":PLURAL:", ":+PLURAL:", "PLURAL"},
    {":PLURAL-FORMS:", ":+PLURAL-FORMS:", "PLURALFORMS"},
    {":CHARSET:", ":+CHARSET:", "CHARSET"},
};

// A misspelled name longer than this (between its colons) is taken for text.
constexpr std::size_t kLongestName = 24;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

bool StartsWithFolded(std::string_view line, std::string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Upper(line[i]) != prefix[i]) return false;
  }
  return true;
}

// The edits (insertions, deletions, substitutions) that make `a` into `b`.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The most edits that still make a name look meant: one for the short
// names, a third of the letters for the long ones.
std::size_t EditsAllowed(std::string_view letters) { return letters.size() <= 6 ? 1 : letters.size() / 3; }

// The header whose name the bytes after a line's colon come closest to,
// within the edits allowed; null for none.
const HeaderName *NameMeant(std::string_view after_colon) {
  const std::size_t colon = after_colon.find(':');
  std::string_view name = after_colon.substr(0, colon);
  if (name.size() > kLongestName) return nullptr;
  std::string letters;
  for (char c : name) {
    if (IsLetter(c)) letters += Upper(c);
  }
  if (letters.size() < 3) return nullptr;
  const HeaderName *best = nullptr;
  std::size_t best_distance = 0;
  for (const HeaderName &h : kHeaders) {
    const std::size_t d = EditDistance(letters, h.letters);
    if (d <= EditsAllowed(h.letters) && (!best || d < best_distance)) {
      best = &h;
      best_distance = d;
    }
  }
  return best;
}

std::string ReadAs(BlockKind block, int block_line) {
  if (block == BlockKind::kNone) return "a comment";
  return std::string("text of the ") + BlockName(block) + " block of line " + std::to_string(block_line);
}

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

std::string_view HeaderOpened(std::string_view line) {
  if (line.size() < 2 || line[0] != ':') return {};
  const bool joined = line[1] == '+';
  if (joined && line.size() < 3) return {};
  // The names differ in their first letter, but for the two plural ones.
  const char first = Upper(line[joined ? 2 : 1]);
  for (const HeaderName &h : kHeaders) {
    const std::string_view spelled = joined ? h.joined : h.spelled;
    if (h.spelled[1] == first && StartsWithFolded(line, spelled)) return spelled;
  }
  return {};
}

void CheckHeaderLike(std::string_view line, int number, BlockKind block, int block_line, Diagnostics &out) {
  if (line.empty() || (line[0] == ':' && !HeaderOpened(line).empty()))
    return;                                              // a header, or one read as text
  if (line.find(':') == std::string_view::npos) return;  // most lines
  line = line.substr(0, line.find('\0'));                // the reader ignores the rest
  std::size_t indent = 0;
  while (indent < line.size() && IsSpace(line[indent])) ++indent;
  if (indent < line.size() && line[indent] == ':') {
    const std::string_view rest = line.substr(indent);
    if (const std::string_view header = HeaderOpened(rest); !header.empty()) {
      out.push_back({number, Severity::kWarning,
                     "header " + std::string(header) + " does not start its line (" + std::to_string(indent) +
                         (indent == 1 ? " byte" : " bytes") +
                         " of white space before it): the reader takes the line as " +
                         ReadAs(block, block_line),
                     "header not at the start of its line"});
    } else if (const HeaderName *meant = NameMeant(rest.substr(1))) {
      out.push_back({number, Severity::kWarning,
                     "line " + Quote(WithoutLineEnd(line)) + " looks like the header " +
                         std::string(meant->spelled) + " but is not one: the reader takes it as " +
                         ReadAs(block, block_line),
                     "misspelled header"});
    }
    return;
  }
  // A header after text and white space: two lines run together.
  for (std::size_t colon = line.find(':', indent); colon != std::string_view::npos;
       colon = line.find(':', colon + 1)) {
    if (!IsSpace(line[colon - 1])) continue;
    if (const std::string_view header = HeaderOpened(line.substr(colon)); !header.empty()) {
      out.push_back({number, Severity::kWarning,
                     "header " + std::string(header) +
                         " comes after other text on its line: the reader takes the line as " +
                         ReadAs(block, block_line) + "; put the header on a line of its own",
                     "header not at the start of its line"});
      return;
    }
  }
}

}  // namespace quorvin::tool
