// The English text of a key, found by the scan that lookups make on a miss:
// every length around the 16-byte steps of the scan, with the first 0x04 at
// every place, a second one after it, and none.
#include "base/message_key.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvin::testing {
namespace {

TEST(MessageKey, TheEnglishTextStartsAfterTheFirstSeparator) {
  for (std::size_t length = 0; length <= 50; ++length) {
    const std::string plain(length, 'a');
    EXPECT_EQ(EnglishOfKey(plain.data(), length), plain.data()) << length;
    EXPECT_EQ(EnglishOfKey(plain.c_str()), plain.c_str()) << length;
    for (std::size_t at = 0; at < length; ++at) {
      std::string key = plain;
      key[at] = kContextSeparator;
      if (at + 3 < length) key[at + 3] = kContextSeparator;  // only the first counts
      EXPECT_EQ(EnglishOfKey(key.data(), length), key.data() + at + 1) << length << " " << at;
      EXPECT_EQ(EnglishOfKey(key.c_str()), key.c_str() + at + 1) << length << " " << at;
    }
  }
  EXPECT_EQ(EnglishOfKey(nullptr), nullptr);
}

}  // namespace
}  // namespace quorvin::testing
