// Random translation files, loaded by the library and by the plain reference
// reading of the format (tests/support/reference_reader.cpp): the tables must
// be the same. The files mix every construct the format has, in the places
// where the rules meet: headers in any case or swallowed into blocks, lines
// near the 255-byte cut, escapes at line ends, CR LF and lone CR, NUL bytes,
// options between an English block and its translation, contexts before
// English blocks and elsewhere, the byte 0x04 in texts, raw or escaped, code
// pages named anywhere (or by a byte order mark) under UTF-8 and double-byte
// texts, and joined blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/reference_reader.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

// Plural rules that the generated files give, with what each selects.
struct KnownRule {
  const char *text;
  unsigned long (*select)(unsigned long n);
  unsigned long nplurals;
};
const KnownRule kRules[] = {
    {"nplurals=3; plural=n%3;", [](unsigned long n) { return n % 3; }, 3},
    {"Plural-Forms: nplurals=2; plural=(n > 1);", [](unsigned long n) { return n > 1 ? 1ul : 0ul; }, 2},
    {"nplurals=1; plural=0;", [](unsigned long) { return 0ul; }, 1},
    {"nplurals=2; plural=n +;", [](unsigned long n) { return n != 1 ? 1ul : 0ul; },
     2},  // malformed: the default
};

// The files of each time: today's, with every header; those from before
// files named their code page (no :CHARSET: or ":+" header, no byte order
// mark); and those from before message contexts, which had none of these
// nor context headers and the byte 0x04.
enum class Files { kToday, kBeforeCodePages, kBeforeContexts };

class FileGenerator {
 public:
  explicit FileGenerator(unsigned seed, Files files = Files::kToday)
      : random_(seed), contexts_(files != Files::kBeforeContexts), code_pages_(files == Files::kToday) {}

  std::string File() {
    std::string file = code_pages_ && Pick(12) == 0 ? "\xEF\xBB\xBF" : "";
    int units = Pick(30);
    for (int i = 0; i < units; ++i) file += Pick(6) ? Block() : Line();
    if (Pick(20) == 0) file += '\x1a' + Block();
    return file;
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  template <std::size_t N> const char *OneOf(const char *const (&choices)[N]) { return choices[Pick(N)]; }
  template <class T, std::size_t N> const T &OneOf(const T (&choices)[N]) { return choices[Pick(N)]; }

  std::string End() {
    static const char *const ends[] = {"\n", "\n", "\n", "\r\n", "\r\n", "\r", ""};
    return OneOf(ends);
  }

  std::string Text() {
    static const char *const words[] = {"Hello", "Bonjour", "a",      "%1:s",    "\\n",      "\\",
                                        "\\x41", "\\101",   "\\0",    "\\q",     "\\x",      "  ",
                                        "\t",    "\xE9",    "STARS",  "linenum", "elbonian", "xtdelbon",
                                        "Why?",  "\\\\",    "\\7777", "\\x1234"};
    static const char *const context_words[] = {"menu\\004", "\\4", "\x04", "\\x04Open"};
    // UTF-8, Shift-JIS, a lead byte alone, CJK: texts of the code pages.
    static const char *const code_page_words[] = {"\303\226ffnen", "\xD0\x96\xD1\x83\xD0\xBA",
                                                  "\x83\x65\x83\x58", "e\x83", "\xE6\x97\xA5"};
    std::string text;
    int n = 1 + Pick(4);
    for (int i = 0; i < n; ++i) {
      const char *word = contexts_ && Pick(10) == 0    ? OneOf(context_words)
                         : code_pages_ && Pick(6) == 0 ? OneOf(code_page_words)
                                                       : OneOf(words);
      text += std::string(i ? " " : "") + word;
    }
    if (Pick(12) == 0)
      text.insert(static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)), 1, '\0');
    if (Pick(10) == 0) text = std::string(static_cast<std::size_t>(245 + Pick(20)), 'x') + text;
    return text;
  }

  // A header, one to three lines of text and, mostly, a blank line; with
  // contexts, a context block often comes first.
  std::string Block() {
    static const char *const headers[] = {
        ":ENGLISH:", ":TRANSLATED:", ":ENGLISH:",  ":TRANSLATED:", ":english: comment", ":TrAnSlAtEd:",
        ":OPTIONS:", ":PLURAL:",     ":plural: x", ":PLURAL:",     ":PLURAL-FORMS:"};
    static const char *const context_headers[] = {":CONTEXT:", ":context: of the next", ":CoNtExT:"};
    static const char *const code_page_headers[] = {
        ":CHARSET:", ":+ENGLISH:", ":+TRANSLATED:", ":+plural:", ":+Options:", ":+CONTEXT:"};
    static const char *const charsets[] = {"UTF-8", "utf8",   "CP932", "SHIFT_JIS",
                                           "GBK",   "CP1251", "BIG5",  ""};
    if (contexts_ && Pick(12) == 0) {
      std::string context = OneOf(context_headers) + End() + BlockText();
      return Pick(4) ? context + ":ENGLISH:" + End() + BlockText() : context;
    }
    std::string header = code_pages_ && Pick(8) == 0 ? OneOf(code_page_headers) : OneOf(headers);
    std::string block = header + End();
    if (header == ":PLURAL-FORMS:" && Pick(4)) return block + OneOf(kRules).text + "\n\n";
    if (header == ":CHARSET:" && Pick(4)) return block + OneOf(charsets) + "\n\n";
    return block + BlockText();
  }

  std::string BlockText() {
    std::string text;
    int lines = Pick(4);
    for (int i = 0; i < lines; ++i) text += Text() + End();
    if (Pick(8)) text += "\n";
    return text;
  }

  std::string Line() {
    static const char *const headers[] = {":ENGLISH:", ":english:",      ":TRANSLATED:", ":Translated: x",
                                          ":OPTIONS:", ":options:stars", " :ENGLISH:",   ":ENGLISH",
                                          ":PLURAL:",  ":PLURAL"};
    static const char *const blanks[] = {"", " ", "\t", " \v\f", "\0junk"};
    switch (Pick(5)) {
      case 0:
      case 1: return (contexts_ && Pick(8) == 0 ? std::string(":CONTEXT:") : OneOf(headers)) + End();
      case 2: return std::string(OneOf(blanks), Pick(2) ? 0 : 1) + End();
      default: return Text() + End();
    }
  }

  std::mt19937 random_;
  bool contexts_, code_pages_;
};

TEST(Differential, RandomFilesGiveTheReferenceTable) {
  FileGenerator generator(20261222);
  std::size_t pairs = 0;
  std::ptrdiff_t context_pairs = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string file = generator.File();
    Pairs expected = ReferenceLoad(file);
    ASSERT_EQ(LoadPairs(file), expected) << "round " << round;
    pairs += expected.size();
    context_pairs += std::count_if(expected.begin(), expected.end(),
                                   [](const auto &p) { return p.first.find('\x04') != std::string::npos; });
  }
  EXPECT_GT(pairs, 800u);         // the files are more than noise
  EXPECT_GT(context_pairs, 200);  // contexts, from blocks and from escapes, came up
}

TEST(Differential, FilesWithoutContextsLoadAsBefore) {
  // A reader from before message contexts gives the same tables, but where
  // an escape or a cut makes a 0x04 in an English text (an empty translated
  // block copies only what follows it now): those rounds are left out.
  FileGenerator generator(20261225, Files::kBeforeContexts);
  int compared = 0;
  for (int round = 0; round < 1000; ++round) {
    const std::string file = generator.File();
    const Pairs before = ReferenceLoad(file, ReferenceHeaders::kWithoutContexts);
    if (std::any_of(before.begin(), before.end(),
                    [](const auto &p) { return p.first.find('\x04') != std::string::npos; }))
      continue;
    ASSERT_EQ(LoadPairs(file), before) << "round " << round;
    ++compared;
  }
  EXPECT_GT(compared, 990);
}

// The contents of the table that QuorvinCreate makes of a file of `bytes`.
std::string FileTableContents(const std::string &bytes) {
  TempFile fixture(bytes);
  TranslationTable *table = QuorvinCreate(fixture.path());
  std::string contents = TableContents(table);
  QuorvinDestroy(table);
  return contents;
}

TEST(Differential, BytesInMemoryGiveTheTableOfTheirFile) {
  // Plural forms and rules, options and every byte that needs care; the
  // large files of LargeFilesReadInManyBlocks and the block boundaries of
  // EveryOffsetAroundABlockBoundary hold the same for memory too.
  FileGenerator generator(20261225);
  for (int round = 0; round < 1500; ++round) {
    const std::string file = generator.File();
    ASSERT_EQ(MemoryTableContents(file), FileTableContents(file)) << "round " << round;
  }
}

TEST(Differential, FilesWithoutCodePagesLoadAsBefore) {
  // A file without :CHARSET: and ":+" headers and without a byte order mark
  // gives the table that a reader from before code pages gives.
  FileGenerator generator(20261226, Files::kBeforeCodePages);
  for (int round = 0; round < 1000; ++round) {
    const std::string file = generator.File();
    ASSERT_EQ(LoadPairs(file), ReferenceLoad(file, ReferenceHeaders::kWithoutCodePages)) << "round " << round;
  }
}

// The form that QuorvinFindPlural must give for n, by the reference reading
// and the file's rule; null when the rule is none that the generator writes.
const std::string *ExpectedForm(const ReferenceTable &table, const ReferencePair &pair, unsigned long n,
                                const std::string &caller_plural) {
  if (pair.untranslated) {
    if (n == 1) return &pair.forms[0];
    return pair.english_plural && pair.forms.size() >= 2 ? &pair.forms[1] : &caller_plural;
  }
  const KnownRule *rule = &kRules[3];  // no rule, or none with text: the default
  if (table.rule_read && table.rule) {
    rule = nullptr;
    for (const KnownRule &known : kRules) {
      if (*table.rule == known.text) rule = &known;
    }
    if (!rule) return nullptr;
  }
  const unsigned long index = rule->select(n);
  return &pair.forms[index < rule->nplurals && index < pair.forms.size() ? index : 0];
}

TEST(Differential, RandomFilesGiveTheReferencePluralForms) {
  FileGenerator generator(20261224);
  const std::string caller_plural = "\x01 the caller's plural";
  std::size_t checked = 0;
  for (int round = 0; round < 1000; ++round) {
    const std::string file = generator.File();
    const ReferenceTable expected = ReferencePluralLoad(file);
    TempFile fixture(file);
    TranslationTable *table = QuorvinCreate(fixture.path());
    ASSERT_NE(table, nullptr);
    for (const ReferencePair &pair : expected.pairs) {
      for (unsigned long n : {0ul, 1ul, 2ul, 4ul, 5ul}) {
        const std::string *form = ExpectedForm(expected, pair, n, caller_plural);
        if (!form) continue;
        ASSERT_EQ(QuorvinFindPlural(table, pair.english.c_str(), caller_plural.c_str(), n), *form)
            << "round " << round << ", n = " << n << ", English " << pair.english;
        checked += pair.forms.size() > 1;
      }
    }
    QuorvinDestroy(table);
  }
  EXPECT_GT(checked, 500u);  // plural pairs came up
}

TEST(Differential, LargeFilesReadInManyBlocks) {
  // Lines, CR LF pairs and escapes fall on the reader's block boundaries, and
  // the tables are large enough for the sort's buckets.
  FileGenerator generator(20261223);
  for (int round = 0; round < 6; ++round) {
    std::string file;
    while (file.size() < 300000) {
      std::string part = generator.File();
      if (part.find('\x1a') == std::string::npos) file += part;
    }
    Pairs expected = ReferenceLoad(file);
    ASSERT_EQ(LoadPairs(file), expected) << "round " << round;
    ASSERT_EQ(MemoryTableContents(file), FileTableContents(file)) << "round " << round;
  }
}

// Files over one read block with a byte that needs care at every offset from
// 260 bytes before a block boundary to 5 after it, 2 bytes into its line and
// as the last byte of the line's first 255-byte piece: the piece that holds
// it, or the 300-byte line after it, is built across the two blocks at each
// alignment. A header line is placed the same way. The boundary at 64 KiB
// is in an LF file, the one at 128 KiB in a CR LF file.
struct EdgeCase {
  const char *name;
  std::string bytes;  // at the offset; a header is a line of its own
  bool header;
};

// The pair whose text holds `edge.bytes`, at `offset`, and a pair after it.
struct Probe {
  std::string bytes;
  std::size_t offset;
};

Probe MakeProbe(const EdgeCase &edge, std::size_t into_line, const std::string &end) {
  const std::string lead = ":ENGLISH:" + end + "probe" + end + end +
                           (edge.header ? "" : ":TRANSLATED:" + end + std::string(into_line, 'x'));
  return {lead + edge.bytes + std::string(300, 't') + end + end + PairRecord("after", "danach"), lead.size()};
}

// Comment lines (outside any block) of about 200 bytes, up to `size` bytes and beyond.
std::string Comments(std::size_t size, const std::string &end) {
  std::string comments;
  while (comments.size() < size)
    comments += "# " + std::to_string(comments.size()) + std::string(200, '.') + end;
  return comments;
}

// The fixture file: `comments` up to their last line end before `start`, a
// line of '#'s up to `start`, then `probe`. Only what follows the comments
// is written again while they stay the same.
class EdgeFile {
 public:
  explicit EdgeFile(const std::string &comments, const std::string &end) : comments_(comments), end_(end) {}

  const std::string &Write(std::size_t start, const std::string &probe) {
    const std::size_t kept = comments_.rfind(end_, start - 2 * end_.size() - 1) + end_.size();
    bytes_.assign(comments_, 0, kept);
    bytes_ += std::string(start - kept - end_.size(), '#') + end_ + probe;
    if (kept != written_) {
      std::ofstream(fixture_.path(), std::ios::binary | std::ios::trunc) << bytes_;
    } else {
      std::fstream(fixture_.path(), std::ios::binary | std::ios::in | std::ios::out).seekp(kept)
          << bytes_.substr(kept);
      std::filesystem::resize_file(fixture_.path(), bytes_.size());
    }
    written_ = kept;
    return bytes_;
  }
  const char *path() const { return fixture_.path(); }

 private:
  const std::string &comments_;
  const std::string end_;
  TempFile fixture_{""};
  std::string bytes_;
  std::size_t written_ = 0;  // the comments the file holds
};

TEST(Differential, EveryOffsetAroundABlockBoundary) {
  const EdgeCase edges[] = {{"CR LF", "\r\n", false},     {"lone CR", "\r", false},
                            {"Ctrl-Z", "\x1a", false},    {"NUL", std::string(1, '\0'), false},
                            {"escape", "\\x41\\", false}, {"header", ":TRANSLATED:\n", true}};
  constexpr std::size_t kBlock = 64 * 1024;
  for (std::size_t boundary : {kBlock, 2 * kBlock}) {
    const std::string end = boundary == kBlock ? "\n" : "\r\n";
    const std::string comments = Comments(boundary, end);
    EdgeFile file(comments, end);
    for (const EdgeCase &edge : edges) {
      for (std::size_t into_line : {2, 254}) {
        if (edge.header && into_line != 2) continue;
        const Probe probe = MakeProbe(edge, into_line, end);
        // Comment lines add nothing to a table: the reference reads the probe alone.
        const Pairs expected = ReferenceLoad(probe.bytes);
        for (std::size_t at = boundary - 260; at <= boundary + 5; ++at) {
          const std::string &bytes = file.Write(at - probe.offset, probe.bytes);
          ASSERT_EQ(bytes.compare(at, edge.bytes.size(), edge.bytes), 0);
          TranslationTable *table = QuorvinCreate(file.path());
          const Pairs loaded = TablePairs(table);
          const std::string contents = TableContents(table);
          QuorvinDestroy(table);
          ASSERT_EQ(loaded, expected) << edge.name << " at " << at << " (" << static_cast<long>(at - boundary)
                                      << " from the boundary), " << into_line << " bytes into its line";
          ASSERT_EQ(MemoryTableContents(bytes), contents) << edge.name << " from memory, at " << at;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvin::testing
