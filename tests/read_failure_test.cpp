// A read of the translation file that fails during a load, at the first
// read or midway: the reader takes it for the end of the file, so the load
// gives the table of the file cut after the last byte read before the
// failure, never a null table, and keeps no memory after QuorvinDestroy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quorvin.h"
#include "support/fault_alloc.h"
#include "support/fault_read.h"
#include "support/reference_reader.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"
#include "table/read/line_reader.h"

namespace quorvin::testing {
namespace {

// Pairs with three-line translations and CR LF line ends over three and a
// half read blocks: a failed read cuts a translated block, a line or a
// CR LF in two, as the block boundaries fall.
std::string SeveralBlocks() {
  std::string file;
  for (int i = 0; file.size() < 3 * kReadBlockSize + kReadBlockSize / 2; ++i) {
    const std::string n = std::to_string(i);
    file += ":ENGLISH:\r\nEnglish " + n + "\r\n\r\n:TRANSLATED:\r\nTranslation " + n + "\r\nsecond line " +
            n + "\r\nthird line " + n + "\r\n\r\n";
  }
  return file;
}

class ReadFailure : public ::testing::TestWithParam<FaultMode> {};

TEST_P(ReadFailure, EndsTheFileWhereTheFailedReadWouldHaveBegun) {
  const std::string contents = SeveralBlocks();
  // The table of the file cut where read k begins, for each read of a load.
  std::vector<Pairs> cut_before_read;
  for (std::size_t at = 0;; at += kReadBlockSize) {
    cut_before_read.push_back(LoadPairs(std::string_view(contents).substr(0, std::min(at, contents.size()))));
    if (at >= contents.size()) break;
  }
  TempFile file(contents);
  std::vector<Pairs> loaded;
  const std::size_t runs = SweepReadFailures(
      GetParam(),
      [&] {
        TranslationTable *table = QuorvinCreate(file.path());
        EXPECT_NE(table, nullptr) << "a read error is no open failure";
        loaded.push_back(TablePairs(table));
        QuorvinDestroy(table);
      },
      [&](long k) {
        EXPECT_EQ(LiveBlocks(), 0u) << "leak after failing read " << k;
        const auto cut = std::min(static_cast<std::size_t>(k), cut_before_read.size() - 1);
        EXPECT_TRUE(loaded.back() == cut_before_read[cut]) << "read " << k << " failed";
      });
  // Every read failed once, the last one (which finds the end) too, and a
  // last run read the whole file.
  EXPECT_EQ(runs, cut_before_read.size() + 1);
  EXPECT_TRUE(loaded.back() == LoadPairs(contents));
  EXPECT_TRUE(loaded.front().empty());
}

TEST_P(ReadFailure, WhileReadingAheadForTheCodePageCostsNoPair) {
  // Options at the top and the code page at the end of three and a half
  // read blocks: the reader reads ahead at the options. When a read ahead
  // fails, the code page stays unknown and the load goes on from where it
  // stood; when a read of the load itself fails, the file ends there. Every
  // translation is its rewrite in UTF-8 or, without the code page, in one
  // byte a character (of the text cut short, for the pair where the file
  // ends).
  std::string contents = ":OPTIONS:\nelbonian\n\n";
  std::size_t count = 0;
  while (contents.size() < 3 * kReadBlockSize + kReadBlockSize / 2) {
    contents += PairRecord("K" + std::to_string(count),
                           "\xC3\x96"
                           "ffnen " +
                               std::to_string(count));
    ++count;
  }
  contents += ":CHARSET:\nUTF-8\n\n";
  TempFile file(contents);
  bool whole_without_the_code_page = false;
  SweepReadFailures(
      GetParam(),
      [&] {
        TranslationTable *table = QuorvinCreate(file.path());
        ASSERT_NE(table, nullptr);
        std::size_t single_byte = 0;
        const Pairs pairs = TablePairs(table);
        for (const auto &[english, translated] : pairs) {
          const std::string text =
              "\xC3\x96"
              "ffnen " +
              english.substr(1);
          bool rewritten = false;
          for (std::size_t cut = 1; cut <= text.size(); ++cut) {
            const std::string part = text.substr(0, cut);
            rewritten = rewritten || translated == ReferenceRewrite(part, 1, 0, ReferencePage::kUtf8) ||
                        translated == ReferenceRewrite(part, 1, 0);
          }
          EXPECT_TRUE(rewritten) << english << " gave " << translated;
          single_byte += translated == ReferenceRewrite(text, 1, 0);
        }
        whole_without_the_code_page =
            whole_without_the_code_page || (pairs.size() == count && single_byte == count);
        QuorvinDestroy(table);
      },
      [&](long k) { EXPECT_EQ(LiveBlocks(), 0u) << "leak after failing read " << k; });
  if (GetParam() == FaultMode::kOnce) {
    EXPECT_TRUE(whole_without_the_code_page) << "no failure reached the read ahead";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadFailure, ::testing::ValuesIn(kFaultModes), FaultModeName());

}  // namespace
}  // namespace quorvin::testing
