// A message's key, as the table holds it and a host passes it: its context,
// the byte 0x04 and its English text, or its English text alone. The first
// 0x04 ends the context.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/command_line.h"

namespace quorvin::tool {

// The option of the commands that look a message up as a host does.
inline constexpr OptionSpec kContextOption = {
    "context", 'c', "CONTEXT",
    "the message's context: the key is CONTEXT, the byte 0x04 and the English text"};

struct KeyParts {
  std::optional<std::string> context;  // none for a key without a 0x04
  std::string english;                 // after the first 0x04, or the whole key
};

KeyParts SplitKey(std::string_view key);
std::string JoinKey(const std::optional<std::string> &context, std::string_view english);

// The key as findings and reports name it: `"Open"`, or `"Open" (context "menu")`.
std::string QuotedKey(std::string_view key);

}  // namespace quorvin::tool
