// The pseudo-translation options of a translation file, collected from the
// keywords of its options blocks, and the rewrite they select.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvin {

using OptionFlags = std::uint32_t;

inline constexpr OptionFlags OPT_ELBONIAN = 1;  // "elbonian": accent doubling
inline constexpr OptionFlags OPT_STARS = 2;     // "stars": star masking
inline constexpr OptionFlags OPT_LINENUM = 4;   // "linenum": line-number prefix
inline constexpr OptionFlags OPT_XTDELBON = 8;  // "xtdelbon": accent doubling too

// The keywords, in lower case, in the order of their bits.
struct OptionKeyword {
  std::string_view word;
  OptionFlags bit;
};
inline constexpr OptionKeyword kOptionKeywords[] = {
    {"elbonian", OPT_ELBONIAN},
    {"stars", OPT_STARS},
    {"linenum", OPT_LINENUM},
    {"xtdelbon", OPT_XTDELBON},
};

// The bits whose keywords occur in text[0, length), in any letter case.
OptionFlags ParseOptionKeywords(const char *text, std::size_t length);

}  // namespace quorvin
