// Random translation files, loaded by the library and by the plain reference
// reading of the format (tests/support/reference_reader.cpp): the tables must
// be the same. The files mix every construct the format has, in the places
// where the rules meet: headers in any case or swallowed into blocks, lines
// near the 255-byte cut, escapes at line ends, CR LF and lone CR, NUL bytes,
// options between an English block and its translation.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/reference_reader.h"
#include "support/table_pairs.h"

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

}  // namespace
}  // namespace quorvin::testing
