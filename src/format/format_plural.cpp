// QuorvinFormatPlural, QuorvinFormatPluralV, QuorvinFormatPluralFrom and
// QuorvinFormatPluralFromV.
//
// The English plural text is the caller's own and says what the caller
// passed; the English singular must fit it. The form that the table (the
// given one, or the designated one) selects for n is formatted when it fits
// the English plural; a form that does not fit gives way to the English text
// for n, and a malformed one fails the call, as a malformed translation does.
#include <cstdarg>
#include <cstddef>

#include "base/message_key.h"
#include "format/compat.h"
#include "format/format.h"
#include "format/parse.h"
#include "quorvin.h"

namespace quorvin {
namespace {

bool Fits(const ParsedText &plural, const ParsedText &text) {
  return CheckCompatibility(plural, text).mismatch == Mismatch::kNone;
}

// `key` is the singular's key: its English text, after a context, is the
// caller's own singular.
int FormatPlural(const TranslationTable *table, char *out, std::size_t size, const char *key,
                 const char *english_plural, unsigned long n, va_list args) {
  if (!key || !english_plural) return FailFormat(out, size);
  const char *english = EnglishOfKey(key);
  ParsedText plural, singular;
  if (ParseText(english_plural, plural) != ParseStatus::kParsed ||
      ParseText(english, singular) != ParseStatus::kParsed || !Fits(plural, singular)) {
    return FailFormat(out, size);
  }
  const ParsedText &english_for_n = n == 1 ? singular : plural;
  const char *form = QuorvinFindPlural(table, key, english_plural, n);
  if (form == english) return FormatParsed(out, size, plural, singular, args);
  if (form == english_plural) return FormatParsed(out, size, plural, plural, args);
  ParsedText chosen;
  if (ParseText(form, chosen) != ParseStatus::kParsed) return FailFormat(out, size);
  return FormatParsed(out, size, plural, Fits(plural, chosen) ? chosen : english_for_n, args);
}

}  // namespace
}  // namespace quorvin

extern "C" int QUORVIN_CALL QuorvinFormatPluralFromV(const TranslationTable *table, char *out, size_t size,
                                                     const char *english, const char *english_plural,
                                                     unsigned long n, va_list args) {
  if (!out && size > 0) return -1;
  return quorvin::FormatPlural(table, out, size, english, english_plural, n, args);
}

extern "C" int QUORVIN_CALL QuorvinFormatPluralFrom(const TranslationTable *table, char *out, size_t size,
                                                    const char *english, const char *english_plural,
                                                    unsigned long n, ...) {
  if (!out && size > 0) return -1;
  va_list args;
  va_start(args, n);
  const int length = quorvin::FormatPlural(table, out, size, english, english_plural, n, args);
  va_end(args);
  return length;
}

extern "C" int QUORVIN_CALL QuorvinFormatPluralV(char *out, size_t size, const char *english,
                                                 const char *english_plural, unsigned long n, va_list args) {
  if (!out && size > 0) return -1;
  return quorvin::FormatPlural(Quorvin_Global_Object, out, size, english, english_plural, n, args);
}

extern "C" int QUORVIN_CALL QuorvinFormatPlural(char *out, size_t size, const char *english,
                                                const char *english_plural, unsigned long n, ...) {
  if (!out && size > 0) return -1;
  va_list args;
  va_start(args, n);
  const int length =
      quorvin::FormatPlural(Quorvin_Global_Object, out, size, english, english_plural, n, args);
  va_end(args);
  return length;
}
