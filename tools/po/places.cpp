/*
 * Finds texts in a PO file by a line scan of its own, without libgettextpo. The first Find runs
 * Read, which keeps the file's bytes, a view of each line and, by domain, entries with the line
 * index of each keyword. PlaceOfByte then walks the quoted strings from such a line, counting
 * decoded bytes up to the offset. Indexes count from 0 until they are put in a PoPlace. The views
 * point into content_, which must stay unchanged once Read has filled it.
 */
#include "po/places.h"

#include <fstream>
#include <iterator>

namespace quorvin::tool {
namespace {

// The line without an obsolete entry's "#~ " and the spaces that lead it;
// nullopt for a comment line (the previous msgid of "#|" and "#~|" among them).
std::optional<std::string_view> Body(std::string_view line) {
  if (line.starts_with("#~")) {
    if (line.size() > 2 && line[2] == '|') return std::nullopt;
    line.remove_prefix(2);
  } else if (line.starts_with("#")) {
    return std::nullopt;
  }
  // The result is a view into the same line, from which PlaceOfByte works out where the body
  // starts. A blank line gives an empty body, not nullopt.
  const std::size_t start = line.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

// The keyword that starts a body ("msgid", "msgstr[2]", ...), or empty.
std::string_view Keyword(std::string_view body) {
  std::size_t end = 0;
  while (end < body.size() && body[end] != ' ' && body[end] != '\t' && body[end] != '"') ++end;
  return body.substr(0, end);
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

void PoPlaces::Read() {
  // Set before the file is opened, so that a failed read is not tried again: entries_ stays empty
  // and Find returns nullopt.
  read_ = true;
  if (path_ == "-") return;
  std::ifstream in(path_, std::ios::binary);
  content_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  for (std::size_t start = 0; start < content_.size();) {
    std::size_t end = content_.find('\n', start);
    if (end == std::string::npos) end = content_.size();
    std::string_view line(content_.data() + start, end - start);
    // Lines may end in CR LF; the CR is no part of the text.
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines_.push_back(line);
    start = end + 1;
  }
  std::string domain = "messages";
  bool context_open = false;  // a msgctxt started the entry that its msgid continues
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::optional<std::string_view> body = Body(lines_[i]);
    if (!body) continue;
    const std::string_view keyword = Keyword(*body);
    std::vector<Entry> &entries = entries_[domain];
    if (keyword == "domain") {
      const std::size_t open = body->find('"'), close = body->rfind('"');
      if (open != std::string_view::npos && close > open)
        domain = std::string(body->substr(open + 1, close - open - 1));
    } else if (keyword == "msgctxt") {
      // A msgctxt comes before its msgid, so it opens the entry and the msgid joins it. Opening a
      // second one there would shift the index of every later message in the domain.
      entries.emplace_back().msgctxt = i;
      context_open = true;
    } else if (keyword == "msgid") {
      if (!context_open || entries.empty()) entries.emplace_back();
      context_open = false;
      entries.back().msgid = i;
    } else if (entries.empty()) {
      continue;
    } else if (keyword == "msgid_plural") {
      entries.back().msgid_plural = i;
    } else if (keyword == "msgstr") {
      entries.back().msgstr = i;
    } else if (keyword.starts_with("msgstr[") && keyword.ends_with("]")) {
      std::size_t k = 0;
      for (char c : keyword.substr(7, keyword.size() - 8)) {
        // The bound is tested before multiplying, so k cannot overflow: "12" goes 1, 12, while a
        // non-digit or a further digit after 4096 or more gives kNoLine.
        k = c >= '0' && c <= '9' && k < 4096 ? k * 10 + static_cast<std::size_t>(c - '0') : kNoLine;
        if (k == kNoLine) break;
      }
      // Also keeps a large index in the file from making forms huge; gaps are filled with kNoLine.
      if (k < 4096) {
        if (entries.back().forms.size() <= k) entries.back().forms.resize(k + 1, kNoLine);
        entries.back().forms[k] = i;
      }
    }
  }
}

std::optional<PoPlace> PoPlaces::PlaceOfByte(std::size_t keyword_line, std::size_t offset) const {
  std::size_t decoded = 0;
  for (std::size_t i = keyword_line; i < lines_.size(); ++i) {
    const std::string_view line = lines_[i];
    std::optional<std::string_view> body = Body(line);
    if (!body) return std::nullopt;
    // A text goes on only over lines that start with a quote; a comment, blank line or next
    // keyword ends it.
    if (i > keyword_line && !body->starts_with('"')) return std::nullopt;
    std::size_t at = line.find('"', static_cast<std::size_t>(body->data() - line.data()));
    if (at == std::string_view::npos) return std::nullopt;
    // Each round passes one decoded byte, however many bytes it takes in the file. In msgid "a\nb"
    // offset 2 is the b, at byte index 10, thus column 11.
    for (++at; at < line.size() && line[at] != '"'; ++decoded) {
      if (decoded == offset) {
        std::size_t column = 1;
        for (std::size_t b = 0; b < at; ++b) {
          // UTF-8 continuation bytes (10xxxxxx) add no column, so a two-byte letter counts once.
          if (!utf8_ || (static_cast<unsigned char>(line[b]) & 0xC0) != 0x80) ++column;
        }
        return PoPlace{i + 1, column};
      }
      if (line[at] != '\\' || at + 1 >= line.size()) {
        ++at;
        continue;
      }
      ++at;  // the escape's letter or digits
      if (IsOctal(line[at])) {
        // An octal escape takes at most three digits, but \x takes all the hex digits that follow;
        // either way it counts as one byte.
        for (int n = 0; n < 3 && at < line.size() && IsOctal(line[at]); ++n) ++at;
      } else if (line[at] == 'x') {
        for (++at; at < line.size() && IsHex(line[at]);) ++at;
      } else {
        ++at;
      }
    }
  }
  return std::nullopt;
}

std::optional<PoPlace> PoPlaces::Find(std::string_view domain, std::size_t index, PoTextKind kind, int form,
                                      std::size_t offset) {
  if (!read_) Read();
  const auto found = entries_.find(domain);
  if (found == entries_.end() || index >= found->second.size()) return std::nullopt;
  const Entry &entry = found->second[index];
  std::size_t line = kNoLine;
  switch (kind) {
    case PoTextKind::kMsgctxt: line = entry.msgctxt; break;
    case PoTextKind::kMsgid: line = entry.msgid; break;
    case PoTextKind::kMsgidPlural: line = entry.msgid_plural; break;
    case PoTextKind::kMsgstr:
      // A negative form asks for the plain msgstr; a form past the end of the list has no line.
      line = form < 0 ? entry.msgstr
             : static_cast<std::size_t>(form) < entry.forms.size()
                 ? entry.forms[static_cast<std::size_t>(form)]
                 : kNoLine;
      break;
  }
  if (line == kNoLine) return std::nullopt;
  const std::optional<PoPlace> place = PlaceOfByte(line, offset);
  // The keyword was found but the offset was not, for example because it equals the text's length:
  // the keyword's line is given, with column 0 for an unknown column.
  return place ? place : PoPlace{line + 1, 0};
}

}  // namespace quorvin::tool
