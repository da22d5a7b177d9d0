#include "support/reference_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

namespace quorvin::testing {
namespace {

// The file as text mode reads it: CR LF is LF, Ctrl-Z ends it.
std::string TextMode(const std::string &raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\x1a') break;
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += raw[i];
  }
  return text;
}

// Lines as a 256-byte line buffer reads them, each cut at its first NUL.
std::vector<std::string> Lines(const std::string &raw) {
  std::vector<std::string> lines = ReferencePieces(raw);
  for (std::string &line : lines) line.resize(std::min(line.size(), line.find('\0')));
  return lines;
}

bool IsSpace(char c) { return std::string(" \n\r\t\v\f").find(c) != std::string::npos; }

bool IsBlank(const std::string &line) { return std::all_of(line.begin(), line.end(), IsSpace); }

std::string Lower(std::string s) {
  for (char &c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

bool HasHeader(const std::string &line, const std::string &header) {
  return Lower(line.substr(0, header.size())) == header;
}

struct Reader {
  std::vector<std::string> lines;
  std::size_t next = 0;
  unsigned long long line_count = 0;

  std::optional<std::string> Line() {
    if (next == lines.size()) return std::nullopt;
    ++line_count;
    return lines[next++];
  }

  std::optional<std::string> Block() {
    std::optional<std::string> text;
    while (auto line = Line()) {
      if (IsBlank(*line)) break;
      if (text) {
        *text += ' ';
        *text += *line;
      } else {
        text = *line;
      }
    }
    if (text) text = ReferenceUnescape(*text);
    return text;
  }
};

}  // namespace

std::vector<std::string> ReferencePieces(const std::string &raw) {
  const std::string text = TextMode(raw);
  std::vector<std::string> pieces;
  std::size_t start = 0;  // of the piece being read
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || i + 1 - start == 255)
      pieces.push_back(text.substr(start, i + 1 - start)), start = i + 1;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

std::string ReferenceUnescape(const std::string &in) {
  std::string out;
  auto octal = [](char c) { return c >= '0' && c <= '7'; };
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '\n' || c == '\v' || c == '\f' || c == '\r') continue;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 == in.size()) break;
    char e = in[++i];
    const std::string simple_from = "\"'?\\abfnrtv", simple_to = "\"'?\\\a\b\f\n\r\t\v";
    if (auto k = simple_from.find(e); k != std::string::npos) {
      out += simple_to[k];
    } else if (octal(e)) {
      std::size_t n = 1;
      while (n < 3 && i + n < in.size() && octal(in[i + n])) ++n;
      out += static_cast<char>(std::stoul(in.substr(i, n), nullptr, 8) & 0xFF);
      i += n - 1;
    } else if (e == 'x' && i + 1 < in.size() && hex(in[i + 1])) {
      std::size_t n = 1;
      while (n < 3 && i + 1 + n < in.size() && hex(in[i + 1 + n])) ++n;
      out += static_cast<char>(std::stoul(in.substr(i + 1, n), nullptr, 16) & 0xFF);
      i += n;
    } else {
      out += '\\';
      out += e;
    }
  }
  return out.substr(0, out.find('\0'));
}

std::string ReferenceRewrite(const std::string &text, unsigned flags, unsigned long long line) {
  std::string s = text;
  if (flags & (1 | 8)) {
    const std::string from = "!?AEIOUaeiouy", to = "\xA1\xBF\xC4\xCB\xCF\xD6\xDC\xE4\xEB\xEF\xF6\xFC\xFF";
    std::string doubled;
    for (char c : s) {
      doubled += c;
      if (auto k = from.find(c); k != std::string::npos) doubled += to[k];
    }
    s = doubled + "&";
  }
  if ((flags & 2) && !s.empty()) {
    for (char &c : s) {
      if (!IsSpace(c)) c = '*';
    }
    s.front() = s.back() = '$';
  }
  if (flags & 4) {
    char number[32];
    std::snprintf(number, sizeof number, "%llu: ", line);
    s = number + s;
  }
  return s;
}

namespace {

unsigned OptionBits(const std::optional<std::string> &options) {
  unsigned flags = 0;
  if (!options) return flags;
  const std::string folded = Lower(*options);
  const char *words[] = {"elbonian", "stars", "linenum", "xtdelbon"};
  for (unsigned bit = 0; bit < 4; ++bit) {
    if (folded.find(words[bit]) != std::string::npos) flags |= 1u << bit;
  }
  return flags;
}

template <class Pair, class Key> std::vector<Pair> LastOfEachSorted(std::vector<Pair> pairs, Key key) {
  std::stable_sort(pairs.begin(), pairs.end(), [&](const Pair &a, const Pair &b) { return key(a) < key(b); });
  std::vector<Pair> unique;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i + 1 < pairs.size() && key(pairs[i + 1]) == key(pairs[i])) continue;
    unique.push_back(pairs[i]);
  }
  return unique;
}

// The English text of a key: after its first 0x04.
std::string EnglishOf(const std::string &key) {
  const std::size_t separator = key.find('\x04');
  return separator == std::string::npos ? key : key.substr(separator + 1);
}

}  // namespace

ReferenceTable ReferencePluralLoad(const std::string &file, ReferenceHeaders headers) {
  Reader r{Lines(file)};
  ReferenceTable table;
  std::optional<std::string> context, english, english_plural;
  unsigned flags = 0;
  auto rewrite = [&](const std::string &t) { return flags ? ReferenceRewrite(t, flags, r.line_count) : t; };
  const bool contexts = headers == ReferenceHeaders::kAll;
  auto is_context = [&](const std::string &line) { return contexts && HasHeader(line, ":context:"); };
  // What an empty block copies of the key: its English text (before contexts,
  // the whole key).
  auto english_text = [&](const std::string &key) { return contexts ? EnglishOf(key) : key; };
  std::optional<std::string> held;  // a header line that ended a pair's forms
  for (;;) {
    std::optional<std::string> line = held ? held : r.Line();
    held.reset();
    if (!line) break;
    // Only the English block after it takes a context.
    std::optional<std::string> waiting_context = context;
    context.reset();
    if (is_context(*line)) {
      context = r.Block().value_or("");
      english.reset();
      english_plural.reset();
    } else if (HasHeader(*line, ":english:")) {
      english = r.Block();
      if (english && waiting_context) english = *waiting_context + '\x04' + *english;
      english_plural.reset();
    } else if (HasHeader(*line, ":translated:")) {
      std::optional<std::string> translated = r.Block();
      if (!english) continue;
      ReferencePair pair{*english,
                         {rewrite(translated ? *translated : english_text(*english))},
                         english_plural,
                         !translated};
      // Plural blocks after it, with only comment lines between.
      while (auto next = r.Line()) {
        const bool header = HasHeader(*next, ":english:") || HasHeader(*next, ":translated:") ||
                            HasHeader(*next, ":options:") || HasHeader(*next, ":plural-forms:") ||
                            is_context(*next);
        if (header) {
          held = next;
          break;
        }
        if (!HasHeader(*next, ":plural:")) continue;
        std::optional<std::string> form = r.Block();
        if (form) pair.untranslated = false;
        const std::string text = form ? *form : english_plural ? *english_plural : english_text(*english);
        if (pair.forms.size() < 16) pair.forms.push_back(rewrite(text));
      }
      table.pairs.push_back(pair);
      english.reset();
      english_plural.reset();
    } else if (HasHeader(*line, ":options:")) {
      flags |= OptionBits(r.Block());
    } else if (HasHeader(*line, ":plural:")) {
      std::optional<std::string> plural = r.Block();
      if (english) english_plural = plural;
    } else if (HasHeader(*line, ":plural-forms:")) {
      table.rule = r.Block();
      table.rule_read = true;
    } else {
      context = waiting_context;  // a comment line
    }
  }
  table.pairs = LastOfEachSorted(table.pairs, [](const ReferencePair &p) { return p.english; });
  return table;
}

Pairs ReferenceLoad(const std::string &file, ReferenceHeaders headers) {
  Pairs pairs;
  for (const ReferencePair &pair : ReferencePluralLoad(file, headers).pairs)
    pairs.emplace_back(pair.english, pair.forms[0]);
  return pairs;
}

Pairs ReferenceLoadWithoutPlurals(const std::string &file) {
  Reader r{Lines(file)};
  Pairs pairs;
  std::optional<std::string> english;
  unsigned flags = 0;
  while (auto line = r.Line()) {
    if (HasHeader(*line, ":english:")) {
      english = r.Block();
    } else if (HasHeader(*line, ":translated:")) {
      std::optional<std::string> translated = r.Block();
      if (!english) continue;
      std::string t = translated ? *translated : *english;
      if (flags) t = ReferenceRewrite(t, flags, r.line_count);
      pairs.emplace_back(*english, t);
      english.reset();
    } else if (HasHeader(*line, ":options:")) {
      flags |= OptionBits(r.Block());
    }
  }
  return LastOfEachSorted(pairs, [](const auto &p) { return p.first; });
}

}  // namespace quorvin::testing
