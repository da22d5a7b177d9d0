/*
 * Settles which charset an exported PO file declares and re-encodes its texts when that is not the
 * one they are in. ChoosePoCharset guesses from the language and the translations only when no
 * code page was named; the PoCharset it returns carries both names and whether they call for a
 * conversion. ConvertPoTexts then takes those names as its target and source and rewrites the
 * built messages in place.
 */
#include "po/export_charset.h"

#include <cstddef>
#include <cstdio>
#include <functional>

#include "library/library.h"
#include "support/charset.h"

namespace quorvin::tool {
namespace {

// Why the translations of a file that names no code page are unlikely to be
// CP1252 text, or empty: CP1252 leaves five bytes undefined, UTF-8 shows as
// its sequences, and the letters of another script (Cyrillic, Greek, ...)
// read as runs of accented Latin letters, where a language that CP1252
// holds has a few among many ASCII letters.
std::string UnlikeCp1252(const Scan &scan) {
  std::size_t ascii_letters = 0, high = 0, in_sequences = 0;
  for (const ScannedPair &pair : scan.pairs) {
    const std::string &t = pair.raw;
    const auto *bytes = reinterpret_cast<const unsigned char *>(t.data());
    for (std::size_t i = 0; i < t.size();) {
      const unsigned char c = bytes[i];
      // Sees only bytes outside a sequence, since the step below jumps over whole ones: in UTF-8
      // text, D0 81 is passed as one letter and its 81 is not reported here.
      if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", c);
        return std::string("its translations hold the byte ") + hex + ", which CP1252 leaves undefined";
      }
      if (c < 0x80) {
        // Setting bit 0x20 folds capitals onto small letters, so one range test counts both.
        ascii_letters += (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
        ++i;
        continue;
      }
      // A length of 0 counts as one high byte and still moves on by one, so the loop ends on
      // malformed text too.
      const std::size_t length = Utf8SequenceLength(bytes + i, t.size() - i);
      high += length ? length : 1;
      in_sequences += length > 1 ? length : 0;
      i += length ? length : 1;
    }
  }
  // More than half of the high bytes must lie in sequences: 6 of 10 gives 12 > 10 and is taken for
  // UTF-8, 5 of 10 is not.
  if (high > 0 && 2 * in_sequences > high) return "its translations look like UTF-8";
  // A tie passes, and so does a file without translations (0 against 0).
  if (high > ascii_letters)
    return "most letters of its translations are not ASCII, as in a script that CP1252 lacks";
  return "";
}

// A null text means that the message lacks the field, and it stays unset: an empty msgctxt would
// differ from none. The result is built in its own string before the setter replaces the text it
// was read from.
void ConvertField(po_message_t message, const char *(*get)(po_message_t),
                  void (*set)(po_message_t, const char *), const CharsetConversion &convert) {
  const char *text = get(message);
  if (!text) return;
  const std::string converted =
      convert.ConvertWith(text, [](std::string &out, std::string_view bytes) { out += bytes; });
  set(message, converted.c_str());
}

}  // namespace

std::optional<PoCharset> ChoosePoCharset(const FileCodePage &page, const Scan &scan,
                                         const std::string &language, std::string &why) {
  if (!page.declared && !page.given) {
    const std::string usual = CodePageForLanguage(language);
    // A language whose usual code page is another one decides alone; the bytes are examined only
    // otherwise.
    const std::string unlike = !usual.empty() && !SameCharset(usual, "CP1252")
                                   ? "its language is " + language + ", whose texts are in " + usual
                                   : UnlikeCp1252(scan);
    if (!unlike.empty()) {
      why = "it names no code page, and CP1252 is unlikely: " + unlike +
            "; give its code page with --charset (or name it in a :CHARSET: block)";
      return std::nullopt;
    }
  }
  // Tried for a named page as well as for an assumed one, before a label is picked.
  if (!CharsetConversion("UTF-8", page.name).ok()) {
    why = "its code page " + page.name +
          " is not one that iconv knows; give it with --charset as iconv names it";
    return std::nullopt;
  }
  PoCharset charset{page.name, PortableCharsetName(page.name), false};
  if (charset.declared.empty()) {
    charset.declared = "UTF-8";
    charset.converted = true;
  }
  return charset;
}

void ConvertPoTexts(po_file_t po, const std::string &to, const std::string &from) {
  const CharsetConversion convert(to, from);
  // Leaves the texts as they are.
  if (!convert.ok()) return;
  for (const char *const *domain = po_file_domains(po); *domain; ++domain) {
    po_message_iterator_t it = po_message_iterator(po, *domain);
    while (po_message_t m = po_next_message(it)) {
      ConvertField(m, po_message_msgctxt, po_message_set_msgctxt, convert);
      ConvertField(m, po_message_msgid, po_message_set_msgid, convert);
      // A plural message's msgstr is its msgstr[0], converted with the others.
      if (!po_message_msgid_plural(m)) ConvertField(m, po_message_msgstr, po_message_set_msgstr, convert);
      ConvertField(m, po_message_msgid_plural, po_message_set_msgid_plural, convert);
      ConvertField(m, po_message_comments, po_message_set_comments, convert);
      ConvertField(m, po_message_extracted_comments, po_message_set_extracted_comments, convert);
      ConvertField(m, po_message_prev_msgctxt, po_message_set_prev_msgctxt, convert);
      ConvertField(m, po_message_prev_msgid, po_message_set_prev_msgid, convert);
      ConvertField(m, po_message_prev_msgid_plural, po_message_set_prev_msgid_plural, convert);
      // The getter returns null past the last form, and at once for a message without plural
      // forms.
      for (int k = 0; const char *form = po_message_msgstr_plural(m, k); ++k) {
        const std::string converted =
            convert.ConvertWith(form, [](std::string &out, std::string_view bytes) { out += bytes; });
        po_message_set_msgstr_plural(m, k, converted.c_str());
      }
    }
    po_message_iterator_free(it);
  }
}

}  // namespace quorvin::tool
