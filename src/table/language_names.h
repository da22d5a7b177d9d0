// The names of the translation files that a list of languages tries.
//
// A list holds languages separated by ';' or ':', each a Windows name
// (fr-CA, zh-Hant-TW), a POSIX one (fr_CA.UTF-8@euro) or any mix; blanks
// around a language are ignored, and so are empty entries. Of a POSIX name
// the code set (from '.') and the modifier (from '@') are dropped. What is
// left is a tag: subtags of ASCII letters and digits joined by '-' or '_'.
// A tag that holds any other byte (so no path ever comes from a list), an
// empty subtag, or more than kMaxLanguageName bytes is passed over. C and
// POSIX stand for English: the tag en, after which the list ends.
//
// A tag's levels, from the most to the least specific, are the tag and its
// parents as BCP 47 lookup truncates it: the last subtag goes, and with it a
// single-letter subtag (an extension's or private use's singleton) left in
// last place: en-US-x-twain, en-US, en. Each level is tried as written and
// then, when that differs, with '-' and '_' swapped:
//
//   zh-Hant-TW    zh-Hant-TW, zh_Hant_TW, zh-Hant, zh_Hant, zh
//   fr_CA.UTF-8   fr_CA, fr-CA, fr
#pragma once

#include <cstddef>

namespace quorvin {

inline constexpr std::size_t kMaxLanguageName = 63;
// The most levels a tag has: one for each subtag.
inline constexpr std::size_t kMaxLanguageLevels = (kMaxLanguageName + 1) / 2;

struct LanguageTag {
  char name[kMaxLanguageName + 1];  // NUL-terminated
  std::size_t length;
  bool ends_list;  // it came from C or POSIX: no language after it is tried
};

// Reads the next tag of the list at `*cursor` and moves the cursor past it;
// false when the list has no more.
bool NextLanguageTag(const char **cursor, LanguageTag &tag);

// The lengths of the tag's levels, which are prefixes of its name, from the
// most to the least specific; returns how many there are (at least one).
std::size_t LanguageLevels(const LanguageTag &tag, std::size_t *lengths);

// Spelling `swapped` of the level of `length` bytes into `out`
// (kMaxLanguageName + 1 bytes), NUL-terminated; false when the swapped
// spelling is the one as written (no '-' or '_' in it).
bool SpellLevel(const LanguageTag &tag, std::size_t length, bool swapped, char *out);

}  // namespace quorvin
