/*
 * Keeps what a PO file holds beyond its texts as comment lines in a translation file, and reads it
 * back. The writers send their lines through WriteLine, which splits long ones, and the class
 * Lines joins them again before anything is parsed. ReadComments goes through the file once: it
 * stores header comments and obsolete entries directly, and the raw comment run before each
 * English block under the line number of that block's header. FileComments::Entry parses such a
 * run when asked for that number. The prefixes written and those read must therefore change
 * together.
 */
#include "po/comment_lines.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "library/library.h"
#include "scan/header_lint.h"
#include "support/escape.h"

namespace quorvin::tool {
namespace {

constexpr std::size_t kMaxLine = kMaxPiece - 1;  // with its newline, one read of the reader
// Opens a line that carries on the comment line above it; WriteLine and Lines both depend on it.
constexpr std::string_view kContinued = "#+ ";

// Splits at a byte count, wherever that falls, since the reader joins the pieces before it looks
// at them. Continuation lines hold less because the prefix counts too: at a limit of 254, a line
// of 600 bytes becomes pieces of 254, 251 and 95.
void WriteLine(std::FILE *out, const std::string &line) {
  std::size_t take = std::min(line.size(), kMaxLine);
  std::fwrite(line.data(), 1, take, out);
  std::fputc('\n', out);
  for (std::size_t at = take; at < line.size(); at += take) {
    take = std::min(line.size() - at, kMaxLine - kContinued.size());
    std::fwrite(kContinued.data(), 1, kContinued.size(), out);
    std::fwrite(line.data() + at, 1, take, out);
    std::fputc('\n', out);
  }
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// The form number of ": " or "[K]: " right at `rest` (the space may be
// missing), and what follows it.
std::optional<std::size_t> FormIndex(std::string_view &rest) {
  std::size_t k = 0;
  if (rest.starts_with("[")) {
    const std::size_t close = rest.find(']');
    // Takes one or two digits, so a form number is at most 99, which also bounds how far SetForm
    // can grow a list.
    if (close == std::string_view::npos || close == 1 || close > 3) return std::nullopt;
    for (char c : rest.substr(1, close - 1)) {
      if (c < '0' || c > '9') return std::nullopt;
      k = k * 10 + static_cast<std::size_t>(c - '0');
    }
    rest.remove_prefix(close + 1);
  }
  if (!rest.starts_with(":")) return std::nullopt;
  rest.remove_prefix(rest.starts_with(": ") ? 2 : 1);
  return k;
}

// The flags of a flags line's rest ("fuzzy, c-format"), without the white
// space around them.
void ReadFlags(std::string_view rest, std::vector<std::string> &flags) {
  // Parts that are empty or only white space are dropped: "fuzzy,, c-format" gives two flags.
  for (std::size_t start = 0; start <= rest.size();) {
    std::size_t comma = rest.find(',', start);
    if (comma == std::string_view::npos) comma = rest.size();
    std::string_view flag = rest.substr(start, comma - start);
    const std::size_t first = flag.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos) {
      flag = flag.substr(first, flag.find_last_not_of(" \t\r\n") - first + 1);
      flags.emplace_back(flag);
    }
    start = comma + 1;
  }
}

// Forms may come in any order; numbers skipped on the way are left as empty texts.
void SetForm(std::vector<std::string> &forms, std::size_t k, std::string text) {
  if (forms.size() <= k) forms.resize(k + 1);
  forms[k] = std::move(text);
}

// One comment line of the run before a pair; false when it is none of the forms.
bool ReadEntryLine(std::string_view line, EntryComments &entry) {
  // Must come before the test for "# ", which would take a fuzzy text for a translator's comment.
  // A line such as "# fuzzy match" has no form number and colon, so it falls through and does
  // become one.
  if (line.starts_with("# fuzzy")) {
    std::string_view rest = line.substr(7);
    if (const auto k = FormIndex(rest)) {
      SetForm(entry.fuzzy, *k, Unescape(rest));
      return true;
    }
  }
  if (line.starts_with("#| msgid_plural ")) {
    entry.prev_msgid_plural = Unescape(line.substr(16));
  } else if (line.starts_with("#| msgid ")) {
    entry.prev_msgid = Unescape(line.substr(9));
  } else if (line.starts_with("#| msgctxt ")) {
    entry.prev_msgctxt = Unescape(line.substr(11));
  } else if (line.starts_with("#. ")) {
    entry.extracted.emplace_back(line.substr(3));
  } else if (line.starts_with("#: ")) {
    // One line may hold several references, separated by white space; WriteEntryComments gives
    // each its own line.
    std::istringstream words{std::string(line.substr(3))};
    for (std::string word; words >> word;) entry.references.push_back(word);
  } else if (line.starts_with("#,")) {
    ReadFlags(line.substr(2), entry.flags);
  } else if (line == "#") {
    entry.translator.emplace_back();
  } else if (line.starts_with("# ")) {
    entry.translator.emplace_back(line.substr(2));
  } else if (!IsBlank(line) && !line.starts_with("#") && !line.starts_with(kImportTitle)) {
    entry.translator.emplace_back(line);  // a translator's note in the file's own comment form
  } else {
    return false;
  }
  return true;
}

// The entry that a line of its start belongs to: the one that lines before
// it began (translator comments, and before a msgid its context), or a new
// one. An entry's lines come in the order comments, msgctxt, msgid.
ObsoleteEntry &StartedEntry(std::vector<ObsoleteEntry> &obsolete, bool after_context) {
  // A msgid already read closes an entry. So does a context, unless the line is a msgid: a second
  // msgctxt opens a new entry, while the msgid after a msgctxt joins it.
  if (obsolete.empty() || !obsolete.back().english.empty() || (obsolete.back().context && !after_context))
    obsolete.emplace_back();
  return obsolete.back();
}

// Takes the line without its "#~ " prefix.
void ReadObsoleteLine(std::string_view line, std::vector<ObsoleteEntry> &obsolete) {
  if (line.starts_with("msgctxt ")) {
    StartedEntry(obsolete, false).context = Unescape(line.substr(8));
    return;
  }
  if (line.starts_with("msgid ")) {
    StartedEntry(obsolete, true).english = Unescape(line.substr(6));
    return;
  }
  if (line.starts_with("# ") || line == "#") {
    StartedEntry(obsolete, false).translator.emplace_back(line.size() > 1 ? line.substr(2) : "");
    return;
  }
  // A plural or a translation needs an entry begun by an earlier line; without one it is dropped.
  if (obsolete.empty()) return;
  if (line.starts_with("msgid_plural ")) {
    obsolete.back().english_plural = Unescape(line.substr(13));
  } else if (line.starts_with("msgstr")) {
    std::string_view rest = line.substr(6);
    if (rest.empty() || rest == " ") {
      // An empty translation still sets form 0, so the entry has one form rather than none.
      SetForm(obsolete.back().forms, 0, "");
    } else if (rest.starts_with(" ")) {
      SetForm(obsolete.back().forms, 0, Unescape(rest.substr(1)));
    } else if (rest.starts_with("[")) {
      const std::size_t close = rest.find(']');
      if (close == std::string_view::npos) return;
      std::size_t k = 0;
      for (char c : rest.substr(1, close - 1)) k = k * 10 + static_cast<std::size_t>(c - '0');
      rest.remove_prefix(close + 1);
      // Higher form numbers are ignored, so that one line cannot make the list huge. The substr
      // skips the space after the bracket.
      if (k < 16) SetForm(obsolete.back().forms, k, Unescape(rest.substr(rest.empty() ? 0 : 1)));
    }
  }
}

// The file's lines, one after the other: line ends dropped, ended by a
// Ctrl-Z byte, continued comment lines joined.
class Lines {
 public:
  // Keeps a view, so the content must outlive this object. Without a Ctrl-Z, find gives npos and
  // the whole content is used.
  explicit Lines(std::string_view content) : all_(content.substr(0, content.find('\x1a'))) {}

  bool Next(std::string &line) {
    if (at_ >= all_.size()) return false;
    const std::string_view first = Take();
    line.assign(first);
    // Only comments can be continued, so the lines of a text block come back one by one as they
    // are.
    if (!first.starts_with("#")) return true;
    while (at_ < all_.size() && all_.substr(at_).starts_with(kContinued))
      line += Take().substr(kContinued.size());
    return true;
  }

  // For a joined comment this is the number of its last piece; for a block header, which is not
  // joined, it is the header's own line.
  int number() const { return number_; }  // of the last line taken

 private:
  std::string_view Take() {
    std::size_t end = all_.find('\n', at_);
    if (end == std::string_view::npos) end = all_.size();
    std::string_view line = all_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // May end up one past the size when the last line has no line feed; Next compares before it
    // takes more.
    at_ = end + 1;
    ++number_;
    return line;
  }

  std::string_view all_;
  std::size_t at_ = 0;
  int number_ = 0;
};

}  // namespace

void WriteHeaderComments(std::FILE *out, const std::vector<std::string> &comments,
                         const std::vector<std::string> &fields) {
  for (const std::string &c : comments) WriteLine(out, "#header-comment " + c);
  for (const std::string &f : fields) WriteLine(out, "#header " + f);
  // The blank line sets these comments apart from what follows; with nothing written, none is
  // added.
  if (!comments.empty() || !fields.empty()) std::fputc('\n', out);
}

void WriteEntryComments(std::FILE *out, const EntryComments &c) {
  for (const std::string &t : c.translator) WriteLine(out, t.empty() ? "#" : "# " + t);
  for (const std::string &t : c.extracted) WriteLine(out, "#. " + t);
  for (const std::string &r : c.references) WriteLine(out, "#: " + r);
  if (!c.flags.empty()) {
    std::string line = "#,";
    // "#," alone is 2 bytes long, so a longer line already has a flag and needs a comma: "#,
    // fuzzy, c-format".
    for (const std::string &f : c.flags) line += (line.size() > 2 ? ", " : " ") + f;
    WriteLine(out, line);
  }
  if (c.prev_msgctxt) WriteLine(out, "#| msgctxt " + EscapeForFile(*c.prev_msgctxt));
  if (c.prev_msgid) WriteLine(out, "#| msgid " + EscapeForFile(*c.prev_msgid));
  if (c.prev_msgid_plural) WriteLine(out, "#| msgid_plural " + EscapeForFile(*c.prev_msgid_plural));
  for (std::size_t k = 0; k < c.fuzzy.size(); ++k) {
    // Form 0 goes without a number, "# fuzzy: ", and the next is "# fuzzy[1]: "; FormIndex reads
    // both.
    WriteLine(out, (k == 0 ? std::string("# fuzzy: ") : "# fuzzy[" + std::to_string(k) + "]: ") +
                       EscapeForFile(c.fuzzy[k]));
  }
}

// Comments, context and msgid must keep this order, because StartedEntry relies on it to tell
// where one entry ends and the next begins.
void WriteObsoleteEntry(std::FILE *out, const ObsoleteEntry &e) {
  for (const std::string &t : e.translator) WriteLine(out, t.empty() ? "#~ #" : "#~ # " + t);
  if (e.context) WriteLine(out, "#~ msgctxt " + EscapeForFile(*e.context));
  WriteLine(out, "#~ msgid " + EscapeForFile(e.english));
  if (e.english_plural) WriteLine(out, "#~ msgid_plural " + EscapeForFile(*e.english_plural));
  for (std::size_t k = 0; k < e.forms.size(); ++k) {
    WriteLine(out, (e.english_plural ? "#~ msgstr[" + std::to_string(k) + "] " : std::string("#~ msgstr ")) +
                       EscapeForFile(e.forms[k]));
  }
  std::fputc('\n', out);
}

// Asks the reader itself, with an entry that is thrown away, so that a mark counts here exactly
// when ReadComments would take it as one: a "# fuzzy: " text or the flag fuzzy.
bool IsFuzzyMark(std::string_view line) {
  EntryComments entry;
  if (!line.starts_with("#") || !ReadEntryLine(line, entry)) return false;
  return !entry.fuzzy.empty() ||
         std::find(entry.flags.begin(), entry.flags.end(), "fuzzy") != entry.flags.end();
}

bool IsPoLine(std::string_view line) { return line.starts_with("msgid \""); }

// Gives nullopt only when the file cannot be opened; an empty file gives empty comments.
std::optional<FileComments> ReadComments(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  FileComments file;
  std::string run;  // the comment lines since the last block
  bool in_block = false;
  Lines lines(content);
  for (std::string line; lines.Next(line);) {
    const int number = lines.number();
    if (in_block) {
      // Inside a block a line that starts with '#' is text, so nothing is read as a comment until
      // a blank line ends the block.
      in_block = !IsBlank(line);
      continue;
    }
    if (IsHeaderLine(line.data(), line.size())) {
      const std::string_view header = HeaderOpened(line);
      in_block = true;
      // A context block comes between a pair's comments and its English block.
      if (header == ":CONTEXT:" || header == ":+CONTEXT:") continue;
      // The run belongs to the English block that follows it. A block of another kind, context
      // aside, discards the run, so that its comments do not pass to a later pair.
      if ((header == ":ENGLISH:" || header == ":+ENGLISH:") && !run.empty())
        file.entries.emplace_back(number, std::move(run));
      run.clear();
      continue;
    }
    const std::string_view text = line;
    if (text.starts_with("#header ")) {
      file.header_fields.emplace_back(text.substr(8));
    } else if (text.starts_with("#header-comment ")) {
      file.header_comments.emplace_back(text.substr(16));
    } else if (text.starts_with("#~ ")) {
      ReadObsoleteLine(text.substr(3), file.obsolete);
    } else if (EntryComments ignored; ReadEntryLine(text, ignored)) {
      // Parsed above only to see whether the line has a known form. The raw line is kept, ended by
      // a line feed, for Entry to split and parse.
      run.append(text).push_back('\n');
    }
  }
  // Comments or a context that no msgid followed do not make an entry.
  std::erase_if(file.obsolete, [](const ObsoleteEntry &e) { return e.english.empty(); });
  return file;
}

// `line` must be the line of the pair's English header; for any other number the result is empty.
// The binary search works because ReadComments adds entries from the top of the file down, so
// their numbers rise.
EntryComments FileComments::Entry(int line) const {
  EntryComments entry;
  const auto found = std::lower_bound(entries.begin(), entries.end(), line,
                                      [](const auto &e, int l) { return e.first < l; });
  if (found == entries.end() || found->first != line) return entry;
  std::string_view lines = found->second;
  for (std::size_t end; (end = lines.find('\n')) != std::string_view::npos; lines.remove_prefix(end + 1)) {
    ReadEntryLine(lines.substr(0, end), entry);
  }
  return entry;
}

// Makes the text start and end with a line feed just where the msgid does, as gettext's format
// check demands. For the msgid "\nHello\n" the text "Hallo" becomes "\nHallo\n"; for "Hello" the
// text "\n\nHallo\n" becomes "Hallo". An empty text stays empty, since it stands for no
// translation.
std::string AgreeingLineFeeds(const std::string &text, const std::string &msgid) {
  if (text.empty() || msgid.empty()) return text;
  std::string out = text;
  const bool starts = msgid.front() == '\n', ends = msgid.back() == '\n';
  if (starts && out.front() != '\n') out.insert(out.begin(), '\n');
  // With nothing but line feeds, find gives npos and min limits the erase to the whole string.
  if (!starts) out.erase(0, std::min(out.find_first_not_of('\n'), out.size()));
  // The erase may have left nothing, and back() needs a character.
  if (out.empty()) return out;
  if (ends && out.back() != '\n') out.push_back('\n');
  if (!ends) out.erase(out.find_last_not_of('\n') + 1);
  return out;
}

// Lists the distinct conversions of a text in the order they first appear: "%1:s of %2:d, %1:s"
// gives the prefix and then "%1:s %2:d". A text that does not parse or has no conversions gives an
// empty string.
std::string PlaceholderComment(const std::string &english) {
  ParsedText parsed;
  if (ParseText(english.c_str(), parsed) != ParseStatus::kParsed || parsed.conversions.empty()) return "";
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < english.size(); ++i) {
    if (english[i] != '%') continue;
    if (i + 1 < english.size() && english[i + 1] == '%') {
      // Skips both percent signs, or the second would look like the start of a conversion.
      ++i;
      continue;
    }
    // The text has parsed, so the first of these letters after the '%' ends the conversion;
    // digits, the colon, flags and size prefixes are not among them.
    const std::size_t end = english.find_first_of("diouxXeEfFgGaAcsSpn", i + 1);
    if (end == std::string::npos) break;
    std::string placeholder = english.substr(i, end - i + 1);
    if (std::find(seen.begin(), seen.end(), placeholder) == seen.end()) seen.push_back(placeholder);
    i = end;
  }
  std::string comment = kPlaceholderPrefix;
  for (std::size_t k = 0; k < seen.size(); ++k) comment += (k ? " " : "") + seen[k];
  return seen.empty() ? "" : comment;
}

}  // namespace quorvin::tool
