/*
 * Parses a translation file held in memory into a sorted table of pairs. TextMode, Pieces and
 * Lines turn the bytes into short lines, and a Reader hands these out singly or as unescaped
 * blocks. ReferencePluralLoad gathers blocks into pending pairs and rewrites their forms only
 * after the last line, when the code page is settled; LastOfEachSorted then drops repeated keys.
 * ReferenceLoad reduces that table to first forms, whereas ReferenceLoadWithoutPlurals runs a
 * smaller loop of its own. The ReferenceHeaders value decides which headers count and whether a
 * byte order mark is honoured.
 */
#include "support/reference_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

namespace quorvin::testing {
namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";

// Input shorter than three bytes compares unequal, so it needs no length check.
bool StartsWithByteOrderMark(const std::string &raw, ReferenceHeaders headers) {
  return headers == ReferenceHeaders::kAll && raw.compare(0, 3, kByteOrderMark) == 0;
}

// The file as text mode reads it: CR LF is LF, Ctrl-Z ends it; a byte order
// mark at its start is not read.
std::string TextMode(const std::string &raw, ReferenceHeaders headers) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = StartsWithByteOrderMark(raw, headers) ? 3 : 0; i < raw.size(); ++i) {
    if (raw[i] == '\x1a') break;
    // Only the CR directly before an LF goes: CR CR LF becomes CR LF, and a lone CR stays in the
    // text.
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += raw[i];
  }
  return text;
}

// Pieces of at most 255 bytes, each ending at its LF.
std::vector<std::string> Pieces(const std::string &text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;  // of the piece being read
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A full piece closes without an LF, so a line of 300 bytes and its LF gives pieces of 255 and
    // 46 bytes. The second piece is then a line like any other: it is counted and may match a
    // header.
    if (text[i] == '\n' || i + 1 - start == 255)
      pieces.push_back(text.substr(start, i + 1 - start)), start = i + 1;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

// Lines as a 256-byte line buffer reads them, each cut at its first NUL.
std::vector<std::string> Lines(const std::string &raw, ReferenceHeaders headers) {
  std::vector<std::string> lines = Pieces(TextMode(raw, headers));
  // Without a NUL, find gives npos and the line keeps its size. A line that starts with NUL
  // becomes empty, which IsBlank accepts, so it ends a block.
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

// Matches at the first byte of the line only, and ignores whatever follows the header. The header
// must be passed in small letters, since only the line is folded.
bool HasHeader(const std::string &line, const std::string &header) {
  return Lower(line.substr(0, header.size())) == header;
}

// A header line: its name in small letters ("english", "plural-forms"), and
// whether it is written ":+NAME:", which joins its block's lines without a
// space. The names that a format knows, longest first where one begins
// another.
struct HeaderLine {
  std::string name;
  bool joined = false;
};

std::optional<HeaderLine> HeaderIn(const std::string &line, ReferenceHeaders headers) {
  const bool code_pages = headers == ReferenceHeaders::kAll;
  std::vector<std::string> names = {"english", "translated", "options", "plural-forms", "plural"};
  if (headers != ReferenceHeaders::kWithoutContexts) names.push_back("context");
  if (code_pages) names.push_back("charset");
  for (const std::string &name : names) {
    if (HasHeader(line, ":" + name + ":")) return HeaderLine{name, false};
    if (code_pages && HasHeader(line, ":+" + name + ":")) return HeaderLine{name, true};
  }
  return std::nullopt;
}

// A cursor over the lines, moved by Line and Block alike. line_count counts pieces, not LFs, so an
// overlong line raises it by more than one; after Block it is the number of the blank line that
// ended the block, or of the last line at the end of the file.
struct Reader {
  std::vector<std::string> lines;
  std::size_t next = 0;
  unsigned long long line_count = 0;

  std::optional<std::string> Line() {
    if (next == lines.size()) return std::nullopt;
    ++line_count;
    return lines[next++];
  }

  // Takes lines up to and including the next blank one. Nothing before that blank line gives
  // nullopt, which callers treat as an empty block; text that unescapes to nothing gives an empty
  // string instead. The lines still hold their LFs here, and ReferenceUnescape removes them: "ab"
  // and "cd" come out as "ab cd", or as "abcd" when joined.
  std::optional<std::string> Block(bool joined = false) {
    std::optional<std::string> text;
    while (auto line = Line()) {
      if (IsBlank(*line)) break;
      if (text) {
        if (!joined) *text += ' ';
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
  return Pieces(TextMode(raw, ReferenceHeaders::kAll));
}

// Drops raw line-break bytes but keeps those written as escapes, so it must run once, on the
// assembled block. A backslash that ends the input is dropped.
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
      // Here i is at the first digit, and ends on the last one for the loop to step past. "\101"
      // gives 65, 'A'; "\400" is 256, which the mask makes 0, and that NUL cuts the result at the
      // return.
      std::size_t n = 1;
      while (n < 3 && i + n < in.size() && octal(in[i + n])) ++n;
      out += static_cast<char>(std::stoul(in.substr(i, n), nullptr, 8) & 0xFF);
      i += n - 1;
    } else if (e == 'x' && i + 1 < in.size() && hex(in[i + 1])) {
      // Up to three digits are taken, not two: "\x041" is the single byte 0x41. Here i is at the
      // 'x', so adding n lands on the last digit. An 'x' without a digit falls to the branch
      // below.
      std::size_t n = 1;
      while (n < 3 && i + 1 + n < in.size() && hex(in[i + 1 + n])) ++n;
      out += static_cast<char>(std::stoul(in.substr(i + 1, n), nullptr, 16) & 0xFF);
      i += n;
    } else {
      // An unknown escape keeps its backslash. This also covers a backslash right before a raw LF:
      // both bytes stay, as the skip at the top of the loop never sees that LF.
      out += '\\';
      out += e;
    }
  }
  return out.substr(0, out.find('\0'));
}

namespace {

// A page's double-byte characters: which first bytes begin one, and which
// second bytes may end it, as lists of "first-last" hexadecimal ranges.
struct PairBytes {
  const char *leads;
  const char *trails;
};

// %n reports how many characters the range took, which moves the scan to the next one. An empty
// list matches no byte.
bool InList(const char *list, unsigned char c) {
  for (const char *at = list; *at;) {
    unsigned first = 0, last = 0;
    int used = 0;
    std::sscanf(at, "%x-%x%n", &first, &last, &used);
    if (c >= first && c <= last) return true;
    at += used;
    while (*at == ' ') ++at;
  }
  return false;
}

PairBytes PairsOf(ReferencePage page) {
  switch (page) {
    case ReferencePage::kCp932: return {"81-9f e0-fc", "40-7e 80-fc"};
    case ReferencePage::kCp936: return {"81-fe", "40-7e 80-fe"};
    // The digits among the second bytes make a four-byte character come out as two pairs, so its
    // bytes are never taken for single letters.
    case ReferencePage::kGb18030: return {"81-fe", "30-39 40-7e 80-fe"};
    case ReferencePage::kCp949: return {"81-fe", "41-5a 61-7a 81-fe"};
    case ReferencePage::kCp950: return {"81-fe", "40-7e a1-fe"};
    // Empty lists make Characters take every byte alone. UTF-8 ends up here too, but Characters
    // decodes it before it consults the lists.
    default: return {"", ""};
  }
}

// The UTF-8 sequence at s[i], decoded, if it is a valid one: its length.
std::size_t Utf8At(const std::string &s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  // Zero marks a byte that cannot begin a sequence: a continuation byte, or 0xF8 and above.
  std::size_t length = c < 0x80 ? 1 : c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (length == 0 || i + length > s.size()) return 0;
  // The shift leaves the payload bits of the first byte: for length 3 the mask is 0x0F.
  unsigned long code = length == 1 ? c : c & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  // The smallest code that needs each length, indexed by length. It rejects overlong forms: C0 80
  // decodes to 0, below 0x80.
  const unsigned long lowest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < lowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// The characters of `s` in `page`, each as its bytes.
std::vector<std::string> Characters(const std::string &s, ReferencePage page) {
  std::vector<std::string> characters;
  const PairBytes pairs = PairsOf(page);
  for (std::size_t i = 0; i < s.size();) {
    std::size_t length = 1;
    if (page == ReferencePage::kUtf8) {
      // An invalid byte counts as one character, so the loop always advances and the pieces joined
      // together give back s.
      length = std::max<std::size_t>(1, Utf8At(s, i));
    } else if (i + 1 < s.size() && InList(pairs.leads, static_cast<unsigned char>(s[i])) &&
               InList(pairs.trails, static_cast<unsigned char>(s[i + 1]))) {
      length = 2;
    }
    characters.push_back(s.substr(i, length));
    i += length;
  }
  return characters;
}

}  // namespace

ReferencePage ReferencePageNamed(const std::string &name) {
  std::string upper;
  for (char c : name) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  const std::pair<const char *, ReferencePage> names[] = {
      {"UTF-8", ReferencePage::kUtf8},        {"UTF8", ReferencePage::kUtf8},
      {"CP932", ReferencePage::kCp932},       {"MS932", ReferencePage::kCp932},
      {"WINDOWS-31J", ReferencePage::kCp932}, {"SHIFT_JIS", ReferencePage::kCp932},
      {"SHIFT-JIS", ReferencePage::kCp932},   {"SJIS", ReferencePage::kCp932},
      {"MS_KANJI", ReferencePage::kCp932},    {"CSSHIFTJIS", ReferencePage::kCp932},
      {"CP936", ReferencePage::kCp936},       {"MS936", ReferencePage::kCp936},
      {"WINDOWS-936", ReferencePage::kCp936}, {"GBK", ReferencePage::kCp936},
      {"GB2312", ReferencePage::kCp936},      {"EUC-CN", ReferencePage::kCp936},
      {"EUCCN", ReferencePage::kCp936},       {"CSGB2312", ReferencePage::kCp936},
      {"GB18030", ReferencePage::kGb18030},   {"CP949", ReferencePage::kCp949},
      {"UHC", ReferencePage::kCp949},         {"EUC-KR", ReferencePage::kCp949},
      {"EUCKR", ReferencePage::kCp949},       {"CSEUCKR", ReferencePage::kCp949},
      {"CP950", ReferencePage::kCp950},       {"BIG5", ReferencePage::kCp950},
      {"BIG-5", ReferencePage::kCp950},       {"BIG-FIVE", ReferencePage::kCp950},
      {"BIGFIVE", ReferencePage::kCp950},     {"CN-BIG5", ReferencePage::kCp950},
      {"BIG5-HKSCS", ReferencePage::kCp950},  {"BIG5HKSCS", ReferencePage::kCp950}};
  for (const auto &[known, page] : names) {
    if (upper == known) return page;
  }
  return ReferencePage::kSingleByte;
}

// The order of the steps shows in the result: the doubling and its "&" come first, so the stars
// cover them, and the line number comes last, so it stays readable. Bits 1 and 8 have the same
// effect here. With flags 1 on a single-byte page, "Hi" becomes "Hi", then the byte EF, then "&".
std::string ReferenceRewrite(const std::string &text, unsigned flags, unsigned long long line,
                             ReferencePage page) {
  std::string s = text;
  if (flags & (1 | 8)) {
    const std::string from = "!?AEIOUaeiouy", to = "\xA1\xBF\xC4\xCB\xCF\xD6\xDC\xE4\xEB\xEF\xF6\xFC\xFF";
    std::string doubled;
    for (const std::string &c : Characters(s, page)) {
      doubled += c;
      // Only one-byte characters are looked up, so the second byte of a pair that happens to equal
      // a letter is not doubled.
      const auto k = c.size() == 1 ? from.find(c[0]) : std::string::npos;
      if (k == std::string::npos) continue;
      const auto code = static_cast<unsigned char>(to[k]);
      if (page == ReferencePage::kSingleByte) {
        doubled += to[k];
      } else if (page == ReferencePage::kUtf8) {
        // Encodes the Latin-1 code in two bytes: EF becomes C3 AF.
        doubled += static_cast<char>(0xC0 | code >> 6);
        doubled += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        doubled += c;  // a double-byte page holds no Latin-1 forms
      }
    }
    s = doubled + "&";
  }
  if ((flags & 2) && !s.empty()) {
    // Every character one '*' in UTF-8; every byte in the others.
    std::string masked;
    const auto characters =
        page == ReferencePage::kUtf8 ? Characters(s, page) : Characters(s, ReferencePage::kSingleByte);
    for (const std::string &c : characters) masked += c.size() == 1 && IsSpace(c[0]) ? c : "*";
    s = masked;
    // Overwrites both ends even where they are spaces: "ab cd" is masked to "** **" and then
    // becomes "$* *$". A text of one character becomes a single "$".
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

// The position of a word in the list is its bit, and these bits are the ones ReferenceRewrite
// tests, so the order must not change. Words are found anywhere in the text, even inside longer
// ones, and unknown words are ignored.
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

// The stable sort keeps equal keys in file order, so the last of each run is the latest: (a,1),
// (b,2), (a,3) gives (a,3), (b,2). The later pair replaces the earlier one whole; their forms are
// not merged.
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

// A form read with the options in force at its line; rewritten once the
// file's code page is known (its last :CHARSET: block may come after it).
struct PendingForm {
  std::string text;
  unsigned flags;
  unsigned long long line;

  std::string Rewritten(ReferencePage page) const {
    return flags ? ReferenceRewrite(text, flags, line, page) : text;
  }
};

struct PendingPair {
  std::string english;
  std::vector<PendingForm> forms;
  std::optional<std::string> english_plural;
  bool untranslated;
};

}  // namespace

// The loop sees only lines outside blocks, because each known header consumes its own block. A
// pair needs an English block first and is stored at its translated block; what waits in between
// is kept in context, english and english_plural.
ReferenceTable ReferencePluralLoad(const std::string &file, ReferenceHeaders headers) {
  Reader r{Lines(file, headers)};
  ReferenceTable table;
  std::vector<PendingPair> pending;
  std::optional<std::string> context, english, english_plural;
  // The outer optional says that a block was seen, the inner one that it held text. An empty block
  // therefore replaces an earlier named one, and the choice falls back to the byte order mark.
  std::optional<std::optional<std::string>> charset;  // the last :CHARSET: block, if any
  unsigned flags = 0;
  const bool contexts = headers != ReferenceHeaders::kWithoutContexts;
  // What an empty block copies of the key: its English text (before contexts,
  // the whole key).
  auto english_text = [&](const std::string &key) { return contexts ? EnglishOf(key) : key; };
  std::optional<std::string> held;  // a header line that ended a pair's forms
  for (;;) {
    // A held line was counted when it was first read, so taking it from here leaves line_count
    // right.
    std::optional<std::string> line = held ? held : r.Line();
    held.reset();
    if (!line) break;
    // Only the English block after it takes a context.
    std::optional<std::string> waiting_context = context;
    context.reset();
    const std::optional<HeaderLine> header = HeaderIn(*line, headers);
    if (!header) {
      context = waiting_context;  // a comment line
      continue;
    }
    const std::string &name = header->name;
    if (name == "context") {
      // An empty context block still counts as a context: the key then begins with 0x04 and
      // differs from the same English without one. An English block still waiting for its
      // translation is dropped.
      context = r.Block(header->joined).value_or("");
      english.reset();
      english_plural.reset();
    } else if (name == "english") {
      english = r.Block(header->joined);
      // Context "menu" and English "Open" give the key "menu", 0x04, "Open". An empty English
      // block leaves english unset, so the translation after it is skipped.
      if (english && waiting_context) english = *waiting_context + '\x04' + *english;
      english_plural.reset();
    } else if (name == "translated") {
      std::optional<std::string> translated = r.Block(header->joined);
      if (!english) continue;
      // The flags are copied now, so a later options block does not change this form. An empty
      // translation falls back to the English without its context.
      PendingPair pair{*english,
                       {{translated ? *translated : english_text(*english), flags, r.line_count}},
                       english_plural,
                       !translated};
      // Plural blocks after it, with only comment lines between.
      while (auto next = r.Line()) {
        const std::optional<HeaderLine> next_header = HeaderIn(*next, headers);
        if (!next_header) continue;
        if (next_header->name != "plural") {
          held = next;
          break;
        }
        std::optional<std::string> form = r.Block(next_header->joined);
        if (form) pair.untranslated = false;
        const std::string text = form ? *form : english_plural ? *english_plural : english_text(*english);
        // Forms past the sixteenth are still read, so that their lines are not taken for headers,
        // but they are not stored.
        if (pair.forms.size() < 16) pair.forms.push_back({text, flags, r.line_count});
      }
      pending.push_back(pair);
      english.reset();
      english_plural.reset();
    } else if (name == "options") {
      // Options add up and stay in force to the end of the file; no block clears them.
      flags |= OptionBits(r.Block(header->joined));
    } else if (name == "plural") {
      std::optional<std::string> plural = r.Block(header->joined);
      // A plural block between the English and its translation is the English plural. Without a
      // waiting English text its block is read and ignored.
      if (english) english_plural = plural;
    } else if (name == "plural-forms") {
      table.rule = r.Block(header->joined);
      // Tells an empty rule block, which leaves rule unset, from a file that has none. The last
      // block wins.
      table.rule_read = true;
    } else if (name == "charset") {
      charset = r.Block(header->joined);
    }
  }
  if (charset && *charset && !(*charset)->empty()) {
    table.charset = **charset;
  } else if (StartsWithByteOrderMark(file, headers)) {
    table.charset = "UTF-8";
  }
  const ReferencePage page = table.charset ? ReferencePageNamed(*table.charset) : ReferencePage::kSingleByte;
  for (const PendingPair &p : pending) {
    ReferencePair pair{p.english, {}, p.english_plural, p.untranslated};
    for (const PendingForm &form : p.forms) pair.forms.push_back(form.Rewritten(page));
    table.pairs.push_back(pair);
  }
  // Sorted by the whole key, so the same English under two contexts stays as two pairs.
  table.pairs = LastOfEachSorted(table.pairs, [](const ReferencePair &p) { return p.english; });
  return table;
}

Pairs ReferenceLoad(const std::string &file, ReferenceHeaders headers) {
  Pairs pairs;
  for (const ReferencePair &pair : ReferencePluralLoad(file, headers).pairs)
    pairs.emplace_back(pair.english, pair.forms[0]);
  return pairs;
}

// Knows three headers only. The other headers are skipped as single lines without consuming their
// blocks, so a line inside such a block can itself match one of the three. A byte order mark is
// not removed, and it hides a header on the first line.
Pairs ReferenceLoadWithoutPlurals(const std::string &file) {
  Reader r{Lines(file, ReferenceHeaders::kWithoutContexts)};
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
