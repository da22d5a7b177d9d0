// Keys split at their first 0x04 and joined again, and the names that
// findings give them.
#include "support/message_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvin::testing {
namespace {

using namespace std::string_literals;

TEST(MessageKey, SplitsAtTheFirstSeparatorAndJoinsBack) {
  struct Case {
    std::string key;
    std::optional<std::string> context;
    std::string english;
    std::string quoted;
  };
  const Case cases[] = {
      {"Open", std::nullopt, "Open", "\"Open\""},
      {"menu\x04Open", "menu", "Open", "\"Open\" (context \"menu\")"},
      {"\x04Open", "", "Open", "\"Open\" (context \"\")"},  // the empty context
      {"menu\x04", "menu", "", "\"\" (context \"menu\")"},
      {"a\x04"
       "b\x04"
       "c",
       "a",
       "b\x04"
       "c",
       "\"b\\004c\" (context \"a\")"},
  };
  for (const Case &c : cases) {
    const tool::KeyParts parts = tool::SplitKey(c.key);
    EXPECT_EQ(parts.context, c.context) << c.quoted;
    EXPECT_EQ(parts.english, c.english) << c.quoted;
    EXPECT_EQ(tool::JoinKey(parts.context, parts.english), c.key) << c.quoted;
    EXPECT_EQ(tool::QuotedKey(c.key), c.quoted);
  }
}

}  // namespace
}  // namespace quorvin::testing
