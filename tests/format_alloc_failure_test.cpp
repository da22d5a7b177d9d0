// Every allocation of a format call, failed in turn: the call gives -1 and
// keeps nothing, or the full message when no allocation failed. Ordinary
// messages allocate nothing at all.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "quorvin.h"
#include "support/designated_table.h"
#include "support/fault_alloc.h"
#include "support/format_bounded.h"

namespace quorvin::testing {
namespace {

constexpr int kNumbers = 20;

// Twenty numbers, more than a call keeps on the stack, with texts long
// enough that the formatted arguments do not fit its stack buffer either.
struct LargeMessage {
  std::string english, translated, expected;
  std::vector<std::string> texts;

  LargeMessage() {
    for (int n = 1; n <= kNumbers; ++n) {
      texts.push_back(std::string(40, static_cast<char>('a' + n)));
      english += "%" + std::to_string(n) + ":s,";
    }
    // The translation shows the numbers in reverse and leaves out number 7.
    for (int n = kNumbers; n >= 1; --n) {
      if (n == 7) continue;
      translated += "%" + std::to_string(n) + ":s;";
      expected += texts[n - 1] + ";";
    }
  }
};

int FormatLarge(char *out, std::size_t size, const LargeMessage &m) {
  const auto t = [&](int i) { return m.texts[i].c_str(); };
  if (size == 0) {
    return QuorvinFormat(out, m.english.c_str(), t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9),
                         t(10), t(11), t(12), t(13), t(14), t(15), t(16), t(17), t(18), t(19));
  }
  return FormatBounded(out, size, m.english.c_str(), t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8),
                       t(9), t(10), t(11), t(12), t(13), t(14), t(15), t(16), t(17), t(18), t(19));
}

// The output size (0: QuorvinFormat; otherwise QuorvinFormatV with that
// size) and how the failure lasts.
class FormatAllocationFailure : public ::testing::TestWithParam<std::tuple<std::size_t, FaultMode>> {};

TEST_P(FormatAllocationFailure, EndsWithMinusOneAndNothingKept) {
  const LargeMessage m;
  DesignatedTable table(Pairs{{m.english, m.translated}});
  ASSERT_NE(table.table(), nullptr);
  const std::size_t size = std::get<0>(GetParam());
  const FaultMode mode = std::get<1>(GetParam());
  const std::size_t before = LiveBlocks();
  std::vector<char> out(m.expected.size() + 1);
  std::size_t runs = SweepAllocationFailures(
      mode,
      [&] {
        int result = FormatLarge(out.data(), size, m);
        if (FailureHappened()) {
          EXPECT_EQ(result, -1);
          EXPECT_EQ(out[0], '\0');
        } else {
          EXPECT_EQ(result, static_cast<int>(m.expected.size()));
          EXPECT_EQ(std::string(out.data()), size ? m.expected.substr(0, size - 1) : m.expected);
        }
      },
      [&](long k) { EXPECT_EQ(LiveBlocks(), before) << "kept a block after failing allocation " << k; });
  EXPECT_GE(runs, 5u);  // both texts' arrays, the combined format and the output
}

std::string CallName(const ::testing::TestParamInfo<FormatAllocationFailure::ParamType> &call) {
  return "Size" + std::to_string(std::get<0>(call.param)) + FaultModeText(std::get<1>(call.param));
}

INSTANTIATE_TEST_SUITE_P(Calls, FormatAllocationFailure,
                         ::testing::Combine(::testing::Values(std::size_t{0}, std::size_t{100}),
                                            ::testing::ValuesIn(kFaultModes)),
                         CallName);

TEST(FormatAllocations, OrdinaryMessagesAllocateNothing) {
  DesignatedTable table(Pairs{{"%1:s has %2:d files in %3:s", "%3:s : %2:d fichiers pour %1:s"}});
  char out[256];
  FailAllocation(-1);
  EXPECT_EQ(QuorvinFormat(out, "%1:s has %2:d files in %3:s", "Ann", 3, "/home"), 27);
  EXPECT_STREQ(out, "/home : 3 fichiers pour Ann");
  EXPECT_EQ(QuorvinFormat(out, "Untranslated %2000000000:s", "text"), 17);
  EXPECT_EQ(AllocationsMade(), 0u);
}

}  // namespace
}  // namespace quorvin::testing
