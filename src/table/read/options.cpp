#include "table/read/options.h"

#include <string_view>

#include "table/read/byte_classes.h"

namespace quorvin {

OptionFlags ParseOptionKeywords(const char *text, std::size_t length) {
  // Keywords are lower case; fold only A to Z of the text while matching.
  std::string_view haystack(text, length);
  OptionFlags flags = 0;
  for (const OptionKeyword &k : kOptionKeywords) {
    for (std::size_t start = 0; start + k.word.size() <= haystack.size(); ++start) {
      std::size_t i = 0;
      while (i < k.word.size() && LowerAsciiLetter(haystack[start + i]) == k.word[i]) ++i;
      if (i == k.word.size()) {
        flags |= k.bit;
        break;
      }
    }
  }
  return flags;
}

}  // namespace quorvin
