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

INSTANTIATE_TEST_SUITE_P(Modes, ReadFailure, ::testing::ValuesIn(kFaultModes), FaultModeName());

}  // namespace
}  // namespace quorvin::testing
