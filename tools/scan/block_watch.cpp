/*
 * Turns the reader's events into findings about blocks, with a BlockWatch as the state between
 * them. A block passes through OnHeader, OnBlockLine for its lines, and OnBlockRead, which checks
 * the joined text and closes the block. The header line numbers and `before` outlive the block:
 * OnEnglishDropped and OnTranslationSkipped read them to say why a text was lost, so events must
 * arrive in the order of the file.
 */
#include "scan/block_watch.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "library/library.h"
#include "support/escape.h"

namespace quorvin::tool {
namespace {

// Names the text inside a block, where BlockName names the block itself. The default serves
// kOptions and would also take in a kind added later.
const char *TextName(BlockKind kind) {
  switch (kind) {
    case BlockKind::kContext: return "context";
    case BlockKind::kEnglish: return "English text";
    case BlockKind::kTranslated: return "translation";
    case BlockKind::kPlural: return "plural text";
    case BlockKind::kPluralRule: return "plural rule";
    case BlockKind::kCharset: return "code page name";
    default: return "options text";
  }
}

// The bytes that the unescape step writes for `text`, NULs included.
std::string UnescapedBytes(std::string_view text) {
  std::string bytes(text);
  // UnescapeBytes works in place and returns the new length, hence the copy and the resize.
  bytes.resize(UnescapeBytes(bytes.data(), bytes.size()));
  return bytes;
}

// The line whose own escapes write a NUL; the block's first line when no
// single line does (an escape that a long line's cut splits).
int LineOfNulEscape(const BlockWatch &w, std::string_view joined) {
  for (const BlockLine &l : w.lines) {
    // A line can start at or past the end of the joined text, as the blank line that ends the
    // block may; substr would throw for a start past the end.
    if (l.start >= joined.size()) break;
    if (UnescapedBytes(joined.substr(l.start, l.end - l.start)).find('\0') != std::string::npos) {
      return l.line;
    }
  }
  return w.lines.empty() ? w.header_line : w.lines.front().line;
}

void CheckNulEscape(const BlockWatch &w, std::string_view joined, Diagnostics &out) {
  // Without a backslash the unescape step changes nothing: most blocks.
  if (!std::memchr(joined.data(), '\\', joined.size()) && !std::memchr(joined.data(), '\0', joined.size()))
    return;
  const std::string bytes = UnescapedBytes(joined);
  const std::size_t nul = bytes.find('\0');
  // "ab\0cd" loses "cd" and is reported; in "ab\0" the NUL is the last byte, so no text follows
  // it.
  if (nul == std::string::npos || nul + 1 == bytes.size()) return;  // nothing is lost
  out.push_back({LineOfNulEscape(w, joined), Severity::kWarning,
                 std::string("an escape writes a NUL byte, which ends the ") + TextName(w.kind) +
                     " there: " + Quote(bytes.substr(nul + 1)) + " after it is dropped",
                 "NUL escape"});
}

// Keywords that would match across a joining space that only a cut put there.
void CheckSplitKeywords(const BlockWatch &w, std::string_view joined, Diagnostics &out) {
  // Keywords that count as the text stands; masking them out below avoids reporting one that also
  // occurs whole elsewhere.
  const OptionFlags found = ParseOptionKeywords(joined.data(), joined.size());
  // Bytes on either side of the space that a split keyword can reach.
  constexpr std::size_t kReach = [] {
    std::size_t longest = 0;
    for (const OptionKeyword &k : kOptionKeywords) longest = std::max(longest, k.word.size());
    // A split keyword has at least one byte on the far side of the space, so an 8-byte word such
    // as "elbonian" reaches at most 7 bytes to either side.
    return longest - 1;
  }();
  for (std::size_t space : w.cuts) {
    if (space >= joined.size()) continue;
    // The test keeps the unsigned subtraction from wrapping around when the space is near the
    // start of the text.
    const std::size_t from = space > kReach ? space - kReach : 0;
    // Joins both sides without the space: "elbo nian" becomes "elbonian", which then matches.
    std::string around(joined.substr(from, space - from));
    around += joined.substr(space + 1, kReach);
    const OptionFlags split = ParseOptionKeywords(around.data(), around.size()) & ~found;
    if (!split) continue;
    int line = w.header_line;
    for (const BlockLine &l : w.lines) {
      // The line that continues the cut starts right after the space, and its number is the one
      // reported.
      if (l.start == space + 1) line = l.line;
    }
    const OptionKeyword *named = kOptionKeywords;  // the first keyword split
    while (!(split & named->bit)) ++named;
    out.push_back({line, Severity::kWarning,
                   "the cut of this long line splits the options keyword \"" + std::string(named->word) +
                       "\", which then does not count",
                   "split options keyword"});
  }
}

}  // namespace

// The switch has no default, so a compiler can warn about a kind that is not handled here.
const char *BlockName(BlockKind kind) {
  switch (kind) {
    case BlockKind::kContext: return "context";
    case BlockKind::kEnglish: return "English";
    case BlockKind::kTranslated: return "translated";
    case BlockKind::kOptions: return "options";
    case BlockKind::kPlural: return "plural";
    case BlockKind::kPluralRule: return "plural rule";
    case BlockKind::kCharset: return "code page";
    case BlockKind::kNone: break;
  }
  return "";
}

// Resets what belongs to one block; the header lines of earlier blocks stay for later findings.
void OnHeader(BlockWatch &w, BlockKind kind, int line, bool joined) {
  w.kind = kind;
  w.header_line = line;
  w.joined_lines = joined;
  w.lines.clear();
  w.cuts.clear();
  w.joined = 0;
  if (kind == BlockKind::kEnglish) {
    w.replaced_line = w.english_line;
    w.english_line = line;
  } else if (kind == BlockKind::kTranslated) {
    w.translated_line = line;
  } else if (kind == BlockKind::kContext) {
    w.context_line = line;
    // A context block changes `before` at its header, while an English block waits for
    // OnBlockRead, which knows whether it has text.
    w.before = BlockWatch::Before::kContext;
  }
}

// Tracks where each line lands in the joined text, counting its bytes up to a NUL.
void OnBlockLine(BlockWatch &w, std::string_view piece, int line, bool continues_cut) {
  const void *nul = std::memchr(piece.data(), '\0', piece.size());
  const std::size_t length =
      nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - piece.data()) : piece.size();
  // The extra byte is the joining space. Lines "abc" and "de" get the ranges 0 to 3 and 4 to 6;
  // under a ":+" header the second gets 3 to 5.
  const std::size_t start = w.lines.empty() || w.joined_lines ? w.joined : w.joined + 1;
  // Records the index of the joining space, 3 in that example. A ":+" block has no such space, so
  // its cuts are not recorded.
  if (continues_cut && !w.lines.empty() && !w.joined_lines) w.cuts.push_back(start - 1);
  w.lines.push_back({start, start + length, line});
  w.joined = start + length;
}

// Must be called while the block is open, since OnBlockRead resets the kind that the message
// names.
void OnHeaderAsText(const BlockWatch &w, int line, Diagnostics &out) {
  out.push_back({line, Severity::kError,
                 std::string("header line read as text of the ") + BlockName(w.kind) + " block of line " +
                     std::to_string(w.header_line) + ": a blank line must come before it",
                 "header read as text"});
}

void OnBlockRead(BlockWatch &w, const char *text, std::size_t length, Diagnostics &out) {
  if (text) {
    const std::string_view joined(text, length);
    CheckNulEscape(w, joined, out);
    if (w.kind == BlockKind::kOptions) CheckSplitKeywords(w, joined, out);
  }
  // Other kinds leave `before` alone, so a plural block between an English and a translated block
  // does not break their link.
  if (w.kind == BlockKind::kEnglish) {
    w.before = text ? BlockWatch::Before::kEnglish : BlockWatch::Before::kEmptyEnglish;
  } else if (w.kind == BlockKind::kTranslated) {
    w.translated_empty = text == nullptr;
  }
  // Comes last, because the checks above depend on the kind.
  w.kind = BlockKind::kNone;
}

// At the end of the file or at a context block, the dropped text is still the one at english_line.
// When another English block drops it, OnHeader has already moved its line to replaced_line.
void OnEnglishDropped(const BlockWatch &w, const std::string &quoted, bool at_end, int context_line,
                      Diagnostics &out) {
  if (at_end) {
    out.push_back({w.english_line, Severity::kWarning,
                   "English text " + quoted + " is never translated: no translated block follows it",
                   "never translated"});
    return;
  }
  if (context_line) {
    out.push_back({w.english_line, Severity::kWarning,
                   "English text " + quoted + " is never translated: the context block of line " +
                       std::to_string(context_line) + " starts another message before a translated block",
                   "never translated"});
    return;
  }
  out.push_back({w.replaced_line, Severity::kWarning,
                 "English text " + quoted + " is never translated: the English block of line " +
                     std::to_string(w.english_line) + " replaces it before a translated block",
                 "never translated"});
}

void OnTranslationSkipped(const BlockWatch &w, Diagnostics &out) {
  std::string why;
  switch (w.before) {
    case BlockWatch::Before::kContext:
      why = "the context block before it (line " + std::to_string(w.context_line) +
            ") starts a message that has no English block";
      break;
    case BlockWatch::Before::kEmptyEnglish:
      why = "the English block before it (line " + std::to_string(w.english_line) + ") has no text";
      break;
    case BlockWatch::Before::kPair:
      why = "the English text before it (line " + std::to_string(w.english_line) +
            ") is already translated at line " + std::to_string(w.paired_translation_line);
      break;
    default: why = "no English block comes before it"; break;
  }
  out.push_back({w.translated_line, Severity::kError, "translated block is skipped: " + why,
                 "translated block skipped"});
}

// Must run before the header of the next translated block, which overwrites translated_line.
void OnPair(BlockWatch &w) {
  w.before = BlockWatch::Before::kPair;
  w.paired_translation_line = w.translated_line;
}

}  // namespace quorvin::tool
