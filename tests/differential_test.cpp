// Random translation files, loaded by the library and by the plain reference
// reading of the format (tests/support/reference_reader.cpp): the tables must
// be the same. The files mix every construct the format has, in the places
// where the rules meet: headers in any case or swallowed into blocks, lines
// near the 255-byte cut, escapes at line ends, CR LF and lone CR, NUL bytes,
// options between an English block and its translation.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "support/reference_reader.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

class FileGenerator {
 public:
  explicit FileGenerator(unsigned seed) : random_(seed) {}

  std::string File() {
    std::string file;
    int units = Pick(30);
    for (int i = 0; i < units; ++i) file += Pick(6) ? Block() : Line();
    if (Pick(20) == 0) file += '\x1a' + Block();
    return file;
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  template <std::size_t N> const char *OneOf(const char *const (&choices)[N]) { return choices[Pick(N)]; }

  std::string End() {
    static const char *const ends[] = {"\n", "\n", "\n", "\r\n", "\r\n", "\r", ""};
    return OneOf(ends);
  }

  std::string Text() {
    static const char *const words[] = {"Hello", "Bonjour", "a", "%1:s", "\\n", "\\", "\\x41", "\\101",
                                        "\\0", "\\q", "\\x", "  ", "\t", "\xE9", "STARS", "linenum",
                                        "elbonian", "xtdelbon", "Why?", "\\\\", "\\7777", "\\x1234"};
    std::string text;
    int n = 1 + Pick(4);
    for (int i = 0; i < n; ++i) text += std::string(i ? " " : "") + OneOf(words);
    if (Pick(12) == 0) text.insert(static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)), 1, '\0');
    if (Pick(10) == 0) text = std::string(static_cast<std::size_t>(245 + Pick(20)), 'x') + text;
    return text;
  }

  // A header, one to three lines of text and, mostly, a blank line.
  std::string Block() {
    static const char *const headers[] = {":ENGLISH:", ":TRANSLATED:", ":ENGLISH:", ":TRANSLATED:",
                                          ":english: comment", ":TrAnSlAtEd:", ":OPTIONS:"};
    std::string block = OneOf(headers) + End();
    int lines = Pick(4);
    for (int i = 0; i < lines; ++i) block += Text() + End();
    if (Pick(8)) block += "\n";
    return block;
  }

  std::string Line() {
    static const char *const headers[] = {":ENGLISH:", ":english:", ":TRANSLATED:", ":Translated: x",
                                          ":OPTIONS:", ":options:stars", " :ENGLISH:", ":ENGLISH"};
    static const char *const blanks[] = {"", " ", "\t", " \v\f", "\0junk"};
    switch (Pick(5)) {
      case 0: case 1: return OneOf(headers) + End();
      case 2: return std::string(OneOf(blanks), Pick(2) ? 0 : 1) + End();
      default: return Text() + End();
    }
  }

  std::mt19937 random_;
};

TEST(Differential, RandomFilesGiveTheReferenceTable) {
  FileGenerator generator(20261222);
  std::size_t pairs = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string file = generator.File();
    Pairs expected = ReferenceLoad(file);
    ASSERT_EQ(LoadPairs(file), expected) << "round " << round;
    pairs += expected.size();
  }
  EXPECT_GT(pairs, 1500u);  // the files are more than noise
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

// Comment lines (outside any block) up to `size` bytes and beyond.
std::string Comments(std::size_t size, const std::string &end) {
  std::string comments;
  while (comments.size() < size) comments += "# " + std::to_string(comments.size()) + std::string(200, '.') + end;
  return comments;
}

// `comments` cut to a line end, then one more comment line: `edge.bytes`
// lands at `at`.
std::string EdgeFile(const std::string &comments, std::size_t at, const EdgeCase &edge, std::size_t into_line,
                     const std::string &end) {
  const std::string lead =
      ":ENGLISH:" + end + "probe" + end + end + (edge.header ? "" : ":TRANSLATED:" + end + std::string(into_line, 'x'));
  const std::size_t start = at - lead.size();
  std::string file = comments.substr(0, comments.rfind(end, start - 2 * end.size() - 1) + end.size());
  file += std::string(start - file.size() - end.size(), '#') + end;
  return file + lead + edge.bytes + std::string(300, 't') + end + end + PairRecord("after", "danach");
}

TEST(Differential, EveryOffsetAroundABlockBoundary) {
  const EdgeCase edges[] = {{"CR LF", "\r\n", false},      {"lone CR", "\r", false},
                            {"Ctrl-Z", "\x1a", false},      {"NUL", std::string(1, '\0'), false},
                            {"escape", "\\x41\\", false}, {"header", ":TRANSLATED:\n", true}};
  constexpr std::size_t kBlock = 64 * 1024;
  TempFile fixture("");
  for (std::size_t boundary : {kBlock, 2 * kBlock}) {
    const std::string end = boundary == kBlock ? "\n" : "\r\n";
    const std::string comments = Comments(boundary, end);
    for (const EdgeCase &edge : edges) {
      for (std::size_t into_line : {2, 254}) {
        if (edge.header && into_line != 2) continue;
        for (std::size_t at = boundary - 260; at <= boundary + 5; ++at) {
          const std::string file = EdgeFile(comments, at, edge, into_line, end);
          ASSERT_EQ(file.compare(at, edge.bytes.size(), edge.bytes), 0);
          std::ofstream(fixture.path(), std::ios::binary | std::ios::trunc) << file;
          TranslationTable *table = QuorvinCreate(fixture.path());
          const Pairs loaded = TablePairs(table);
          QuorvinDestroy(table);
          ASSERT_EQ(loaded, ReferenceLoad(file)) << edge.name << " at " << at << " (" << static_cast<long>(at - boundary)
                                                 << " from the boundary), " << into_line << " bytes into its line";
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvin::testing
