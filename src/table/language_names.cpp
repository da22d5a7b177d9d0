/*
 * Splits a language list into tags and works out the file names each tag leads to. NextLanguageTag
 * yields one acceptable tag per call, LanguageLevels shortens it to its parents as prefix lengths,
 * and SpellLevel writes one such prefix with its separators as given or swapped. The tag is a
 * copy, so it does not depend on the list once read.
 */
#include "table/language_names.h"

#include <cstring>

namespace quorvin {
namespace {

bool IsSeparator(char c) { return c == '-' || c == '_'; }

bool IsTagByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || IsSeparator(c);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool Equals(const char *text, std::size_t length, const char *word) {
  return std::strlen(word) == length && std::memcmp(text, word, length) == 0;
}

// Subtags of letters and digits, none empty.
bool IsWellFormed(const char *text, std::size_t length) {
  // Needs at least one byte; ReadTag turns away empty text before calling.
  if (IsSeparator(text[0]) || IsSeparator(text[length - 1])) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (!IsTagByte(text[i])) return false;
    if (i > 0 && IsSeparator(text[i]) && IsSeparator(text[i - 1])) return false;
  }
  return true;
}

// The tag of one entry, blanks, code set and modifier already cut off.
bool ReadTag(const char *text, std::size_t length, LanguageTag &tag) {
  if (length == 0) return false;
  // Case matters: "c" is an ordinary tag. "C.UTF-8" matches, its code set being cut off already.
  tag.ends_list = Equals(text, length, "C") || Equals(text, length, "POSIX");
  if (tag.ends_list) {
    text = "en";
    length = 2;
  }
  // Checked before the copy, which leaves room for the NUL.
  if (length > kMaxLanguageName || !IsWellFormed(text, length)) return false;
  std::memcpy(tag.name, text, length);
  tag.name[length] = '\0';
  tag.length = length;
  return true;
}

// The start of the last subtag of name[0, length).
std::size_t LastSubtag(const char *name, std::size_t length) {
  while (length > 0 && !IsSeparator(name[length - 1])) --length;
  // 0 means that no separator is left: the whole name is one subtag.
  return length;
}

}  // namespace

bool NextLanguageTag(const char **cursor, LanguageTag &tag) {
  while (**cursor) {
    const char *start = *cursor;
    const char *end = start;
    while (*end && *end != ';' && *end != ':') ++end;
    *cursor = *end ? end + 1 : end;
    while (start < end && IsBlank(*start)) ++start;
    while (end > start && IsBlank(end[-1])) --end;
    const char *stop = start;
    while (stop < end && *stop != '.' && *stop != '@') ++stop;
    // The cursor is already past this entry, so a rejected one is simply skipped.
    if (ReadTag(start, static_cast<std::size_t>(stop - start), tag)) return true;
  }
  return false;
}

// `lengths` needs room for kMaxLanguageLevels entries.
std::size_t LanguageLevels(const LanguageTag &tag, std::size_t *lengths) {
  std::size_t count = 0;
  std::size_t length = tag.length;
  lengths[count++] = length;
  for (;;) {
    const std::size_t last = LastSubtag(tag.name, length);
    if (last == 0) break;
    length = last - 1;
    const std::size_t before = LastSubtag(tag.name, length);
    // For en-US-x-twain, 13 bytes, dropping "twain" leaves 7; "x" starts at 6 and is one byte
    // long, so the level becomes 5, en-US. A singleton that opens the tag stays, as nothing
    // precedes it.
    if (before > 0 && length - before == 1) length = before - 1;  // a singleton goes with its subtag
    lengths[count++] = length;
  }
  return count;
}

bool SpellLevel(const LanguageTag &tag, std::size_t length, bool swapped, char *out) {
  bool differs = false;
  for (std::size_t i = 0; i < length; ++i) {
    char c = tag.name[i];
    if (swapped && IsSeparator(c)) {
      c = c == '-' ? '_' : '-';
      differs = true;
    }
    out[i] = c;
  }
  out[length] = '\0';
  // `out` is filled even when the result is false.
  return !swapped || differs;
}

}  // namespace quorvin
