/*
 * Splits a message key at its first 0x04 byte, joins the parts again and quotes them for reports.
 */
#include "support/message_key.h"

#include "support/escape.h"

namespace quorvin::tool {

KeyParts SplitKey(std::string_view key) {
  const std::size_t separator = key.find('\x04');
  // No context differs from an empty one: a key that starts with 0x04 gets "", and JoinKey puts
  // the byte back.
  if (separator == std::string_view::npos) return {std::nullopt, std::string(key)};
  return {std::string(key.substr(0, separator)), std::string(key.substr(separator + 1))};
}

std::string JoinKey(const std::optional<std::string> &context, std::string_view english) {
  if (!context) return std::string(english);
  return *context + '\x04' + std::string(english);
}

std::string QuotedKey(std::string_view key) {
  const KeyParts parts = SplitKey(key);
  if (!parts.context) return Quote(key);
  return Quote(parts.english) + " (context " + Quote(*parts.context) + ")";
}

}  // namespace quorvin::tool
