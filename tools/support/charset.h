// Conversions between the character sets of PO files, of the terminal and
// the single-byte code page of translation files, through iconv.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvin::tool {

// A character of the source text that has no form in the target set, or
// bytes that are no character of the source set.
struct Unconverted {
  std::size_t offset = 0;              // of its first byte in the source text
  std::size_t length = 0;              // its bytes
  std::optional<char32_t> code_point;  // nullopt: not valid in the source set
};

// A character that the target set holds only as an approximation.
struct Transliterated {
  Unconverted character;
  std::string as;  // its bytes in the target set
};

class CharsetConversion {
 public:
  // `transliterate`: a character with no form in `to` becomes its
  // approximation there (iconv's //TRANSLIT), when it has one other than "?".
  CharsetConversion(const std::string &to, const std::string &from, bool transliterate = false);
  ~CharsetConversion();
  CharsetConversion(const CharsetConversion &) = delete;
  CharsetConversion &operator=(const CharsetConversion &) = delete;

  bool ok() const;

  // The text converted, or nullopt when a character has no form in the
  // target set (nor an approximation) or the text is not valid in the
  // source set.
  std::optional<std::string> Convert(std::string_view text) const;

  // As Convert, and says which character stopped it (`failure`) or which
  // ones were approximated (`transliterated`, in the order of the text).
  std::optional<std::string> Convert(std::string_view text, Unconverted &failure,
                                     std::vector<Transliterated> *transliterated) const;

  // Converts every character that converts and hands each other one to
  // `fallback`, which appends what stands for it.
  std::string ConvertWith(
      std::string_view text,
      const std::function<void(std::string &out, std::string_view bytes)> &fallback) const;

  // The character of the source set at `offset`: its length and code point
  // (none when the bytes are not valid in the source set).
  Unconverted CharacterAt(std::string_view text, std::size_t offset) const;

 private:
  std::optional<std::string> Approximation(std::string_view bytes) const;
  // Converts from `offset` as far as it goes; the offset where it stopped.
  std::size_t ConvertRun(std::string_view text, std::size_t offset, std::string &out) const;

  iconv_t cd_;
  iconv_t decode_;    // source set to UTF-32BE, for the characters that fail
  iconv_t translit_;  // (iconv_t)-1 unless transliterating
};

// A character that a conversion changes: converted and converted back, it
// is another one (CP932 has one dash, 0x815C: U+2014 EM DASH goes in, and
// U+2015 HORIZONTAL BAR comes out).
struct ChangedCharacter {
  Unconverted character;   // in the source text
  std::string reads_back;  // what comes back, in the source set
};

// A conversion from `from` to `to` and back again.
class ReadBack {
 public:
  ReadBack(const std::string &to, const std::string &from);
  bool ok() const;

  // The characters of `text` (in `from`) that do not come back from its
  // conversion `converted` (in `to`) as they were, in the order of the
  // text; a character that does not convert on its own (one that was
  // transliterated) is not among them.
  std::vector<ChangedCharacter> Changed(std::string_view text, std::string_view converted) const;

  // The source set's conversion to `to`, for naming characters.
  const CharsetConversion &forward() const { return forward_; }

 private:
  CharsetConversion forward_, back_;
};

// The single-byte (or Windows double-byte) code page that holds the
// language of a PO header's Language field ("ru", "pt_BR", "sr@latin"), or
// empty when the language needs none of those.
std::string CodePageForLanguage(std::string_view language);

// Whether two charset names name the same set ("utf8" and "UTF-8").
bool SameCharset(std::string_view a, std::string_view b);

// The name that gettext's tools call portable for the code page `name`
// names (any alias iconv takes, letters in any case): "GBK" for CP936,
// "CP1251" for WINDOWS-1251, "SHIFT_JIS" for SJIS, "UTF-8" for utf8; empty
// when gettext has no portable name for it (CP1258, CP437, ...), or cannot
// read a PO file in it (CP1255).
std::string PortableCharsetName(std::string_view name);

}  // namespace quorvin::tool
