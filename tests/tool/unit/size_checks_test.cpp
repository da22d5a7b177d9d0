// The check of a table's size limit, with a small limit in place of 4 GiB:
// the pairs that would take the texts past it are the ones QuorvinCreate
// leaves out, and a smaller pair after them may still fit.
#include <gtest/gtest.h>

#include "check/size_checks.h"

namespace quorvin::testing {
namespace {

using tool::Diagnostics;
using tool::ScannedPair;

ScannedPair Pair(std::size_t english, std::size_t translated, int line) {
  ScannedPair pair;
  pair.english.assign(english, 'e');
  pair.translated.assign(translated, 't');
  pair.english_line = line - 3;
  pair.translated_line = line;
  return pair;
}

TEST(TableSize, NamesTheFirstPairLeftOutAndCountsTheRest) {
  // Limit 50: 42 bytes of room after the padding. Pairs take 13, 23, 13, 5
  // (a form byte, the texts and their terminators).
  const std::vector<ScannedPair> pairs = {Pair(5, 5, 10), Pair(10, 10, 20), Pair(5, 5, 30), Pair(1, 1, 40)};
  Diagnostics findings;
  tool::CheckTableSize(pairs, findings, 50);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].line, 30);
  EXPECT_EQ(findings[0].severity, tool::Severity::kError);
  EXPECT_NE(findings[0].text.find("leaves out this pair"), std::string::npos) << findings[0].text;
  EXPECT_EQ(findings[0].text.find(" more"), std::string::npos) << findings[0].text;  // the pair at 40 fits

  findings.clear();
  tool::CheckTableSize(pairs, findings, 21);  // 13 bytes of room: only the first pair fits
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].line, 20);
  EXPECT_NE(findings[0].text.find("and 2 more after it"), std::string::npos) << findings[0].text;

  findings.clear();
  tool::CheckTableSize(pairs, findings);  // the real limit: nothing to say
  EXPECT_TRUE(findings.empty());
}

}  // namespace
}  // namespace quorvin::testing
