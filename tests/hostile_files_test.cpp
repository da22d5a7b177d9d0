// Files no translator writes, generated here rather than stored: huge lines
// and blocks, nothing but headers, nothing but NUL bytes, long runs of
// backslashes. Each loads to the table the format gives, from its file and
// from its bytes in memory alike, and the table holds about as much memory as
// its texts.
#include <gtest/gtest.h>

#include <string>

#include "quorvin.h"
#include "support/fault_alloc.h"
#include "support/reference_reader.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

constexpr std::size_t kHuge = 50u << 20;

// Loads `file`, checks the table against the reference reading, and returns
// the bytes that the table holds.
std::size_t LoadAndCompare(const std::string &file, const Pairs &expected) {
  TempFile fixture(file);
  std::size_t before = LiveBytes();
  TranslationTable *table = QuorvinCreate(fixture.path());
  EXPECT_NE(table, nullptr);
  std::size_t held = LiveBytes() - before;
  EXPECT_TRUE(TablePairs(table) == expected) << "the table differs from the reference";
  const std::string contents = TableContents(table);
  QuorvinDestroy(table);
  EXPECT_TRUE(MemoryTableContents(file) == contents) << "the table of the bytes in memory differs";
  EXPECT_EQ(LiveBytes(), before);
  return held;
}

std::size_t TextBytes(const Pairs &pairs) {
  std::size_t n = 0;
  for (const auto &[english, translated] : pairs) n += english.size() + translated.size() + 2;
  return n;
}

TEST(HostileFiles, A50MegabyteLineIsCutIntoPiecesJoinedBySpaces) {
  std::string file = ":ENGLISH:\nkey\n\n:TRANSLATED:\n" + std::string(kHuge, 'x') + "\n";
  Pairs expected = ReferenceLoad(file);
  ASSERT_EQ(expected.size(), 1u);
  EXPECT_EQ(expected[0].second.size(), kHuge + (kHuge - 1) / 255);
  std::size_t held = LoadAndCompare(file, expected);
  EXPECT_LE(held, TextBytes(expected) * 12 / 10 + 4096);
}

TEST(HostileFiles, A50MegabyteBlockOfShortLines) {
  std::string line = std::string(49, 'y') + "\n";
  std::string file = ":ENGLISH:\n";
  file.reserve(kHuge + 64);
  while (file.size() < kHuge) file += line;
  file += "\n:TRANSLATED:\nshort\n\n";
  Pairs expected = ReferenceLoad(file);
  ASSERT_EQ(expected.size(), 1u);
  std::size_t held = LoadAndCompare(file, expected);
  EXPECT_LE(held, TextBytes(expected) * 12 / 10 + 4096);
}

TEST(HostileFiles, NothingButHeaders) {
  std::string swallowed, separated;
  for (int i = 0; i < 100000; ++i) {
    const char *header = i % 3 == 0 ? ":ENGLISH:\n" : i % 3 == 1 ? ":TRANSLATED:\n" : ":OPTIONS:\n";
    swallowed += header;
    separated += std::string(header) + "\n";
  }
  LoadAndCompare(swallowed, {});  // one English block that swallows the rest
  LoadAndCompare(separated, {});  // every block empty
}

TEST(HostileFiles, NothingButNulBytes) {
  LoadAndCompare(std::string(1u << 20, '\0'), {});
  LoadAndCompare(":ENGLISH:\nkey\n\n:TRANSLATED:\n" + std::string(1u << 20, '\0'), {{"key", "key"}});
}

TEST(HostileFiles, LongRunsOfBackslashes) {
  for (std::size_t run :
       {std::size_t{254}, std::size_t{255}, std::size_t{1} << 20, (std::size_t{1} << 20) + 1}) {
    std::string file = ":ENGLISH:\nkey\n\n:TRANSLATED:\n" + std::string(run, '\\') + "\n\n";
    Pairs expected = ReferenceLoad(file);
    ASSERT_EQ(expected.size(), 1u);
    LoadAndCompare(file, expected);
  }
}

}  // namespace
}  // namespace quorvin::testing
