/*
 * Carries texts between the file's code page and the locale's codeset. FromCommandLine decides
 * once whether to convert, and records it by setting the two conversions or leaving both null; the
 * other methods ask converting() and otherwise pass the bytes through. FromUser is strict and
 * fails on the first character without a form, while Shown and ShownFinding always give a text and
 * keep what does not convert as bytes or escapes.
 */
#include "support/terminal_text.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <utility>
#include <vector>

#include "support/character_names.h"
#include "support/escape.h"

namespace quorvin::tool {

std::optional<TerminalText> TerminalText::FromCommandLine(const CommandLine &line, const std::string &charset,
                                                          std::string &error) {
  TerminalText text;
  text.charset_ = charset;
  // Tested before --convert, so --raw wins when both are given.
  if (line.Has("raw")) return text;
  // Until this call the program is in the C locale, and nl_langinfo would report that locale's
  // codeset, not the user's.
  std::setlocale(LC_CTYPE, "");
  const char *codeset = nl_langinfo(CODESET);
  text.codeset_ = codeset ? codeset : "";
  const bool ascii = SameCharset(text.codeset_, "ANSI_X3.4-1968") || SameCharset(text.codeset_, "ASCII") ||
                     SameCharset(text.codeset_, "US-ASCII");
  if (text.codeset_.empty() || ascii || SameCharset(text.codeset_, text.charset_)) return text;
  if (!line.Has("convert") && !::isatty(STDOUT_FILENO)) return text;
  auto to = std::make_shared<const CharsetConversion>(text.codeset_, text.charset_);
  auto from = std::make_shared<const CharsetConversion>(text.charset_, text.codeset_);
  // Both must work: converting() looks at to_terminal_ alone, and FromUser then uses
  // from_terminal_ without a test.
  if (!to->ok() || !from->ok()) {
    error = "cannot convert between " + text.charset_ + " and the locale's codeset " + text.codeset_ +
            " (--raw shows the file's bytes)";
    return std::nullopt;
  }
  text.to_terminal_ = std::move(to);
  text.from_terminal_ = std::move(from);
  return text;
}

std::optional<std::string> TerminalText::FromUser(const std::string &typed, std::string &error) const {
  if (!converting()) return typed;
  Unconverted failure;
  std::optional<std::string> converted = from_terminal_->Convert(typed, failure, nullptr);
  if (converted) return converted;
  std::size_t column = 1;
  const bool utf8 = SameCharset(codeset_, "UTF-8");
  for (std::size_t b = 0; b < failure.offset; ++b) {
    // In UTF-8 the continuation bytes (10xxxxxx) do not count, so the column is in characters: in
    // "aéx" a failure at byte offset 3 is column 3. In other codesets each byte counts as one.
    if (!utf8 || (static_cast<unsigned char>(typed[b]) & 0xC0) != 0x80) ++column;
  }
  error = "\"" + typed + "\", column " + std::to_string(column) + ": " +
          (failure.code_point ? CharacterName(*failure.code_point) + " does not convert to " + charset_
                              : "a byte that is not valid " + codeset_) +
          " (--raw takes the text as bytes)";
  return std::nullopt;
}

std::string TerminalText::Shown(std::string_view text, bool escaped) const {
  if (!converting()) return escaped ? Escape(text) : std::string(text);
  // The bytes that do not convert, and where they go in the converted text.
  std::vector<std::pair<std::size_t, std::string_view>> holes;
  const std::string converted =
      to_terminal_->ConvertWith(text, [&](std::string &out, std::string_view bytes) {
        if (escaped) {
          // Only the position is kept. Put into the output here, a raw byte from 0x80 up could not
          // be told from the bytes of a converted character, which the loop below copies
          // unescaped.
          holes.emplace_back(out.size(), bytes);
        } else {
          out += bytes;
        }
      });
  if (!escaped) return converted;
  std::string shown;
  shown.reserve(converted.size());
  std::size_t hole = 0;
  // Runs one step past the last byte so that holes at the very end are written too: "a" and one
  // unconvertible byte give the converted text "a" with a hole at 1.
  for (std::size_t i = 0; i <= converted.size(); ++i) {
    for (; hole < holes.size() && holes[hole].first == i; ++hole) {
      for (char byte : holes[hole].second) AppendEscaped(shown, static_cast<unsigned char>(byte), true);
    }
    if (i == converted.size()) break;
    const auto c = static_cast<unsigned char>(converted[i]);
    if (c > 0x7F) {
      shown += static_cast<char>(c);
    } else {
      AppendEscaped(shown, c, true);
    }
  }
  return shown;
}

}  // namespace quorvin::tool

namespace quorvin::tool {
namespace {

// The byte of the octal escape at text[i] ("\\351"), when it is one of a
// byte from 0x80 up.
std::optional<unsigned char> HighByteEscape(std::string_view text, std::size_t i) {
  // Needs the backslash and three digits. "\351" is 3 * 64 + 5 * 8 + 1 = 233 and is taken; "\012"
  // is 10 and "\777" is 511, and both are refused.
  if (i + 3 >= text.size() || text[i] != '\\') return std::nullopt;
  unsigned value = 0;
  for (std::size_t k = 1; k <= 3; ++k) {
    if (text[i + k] < '0' || text[i + k] > '7') return std::nullopt;
    value = value * 8 + static_cast<unsigned>(text[i + k] - '0');
  }
  if (value < 0x80 || value > 0xFF) return std::nullopt;
  return static_cast<unsigned char>(value);
}

}  // namespace

std::string TerminalText::ShownFinding(std::string_view finding) const {
  if (!converting()) return std::string(finding);
  std::string shown;
  for (std::size_t i = 0; i < finding.size();) {
    if (!HighByteEscape(finding, i)) {
      // An escape of its own ("\\", "\n") is copied whole.
      const std::size_t n = finding[i] == '\\' && i + 1 < finding.size() ? 2 : 1;
      // Copying the pair together keeps the second backslash of an escaped one from starting an
      // escape: in `\\351` the digits are plain text.
      shown.append(finding.substr(i, n));
      i += n;
      continue;
    }
    // From an escape of a byte from 0x80 up: the bytes of the text, up to
    // its closing quote or another escape (a double-byte character's second
    // byte may be a plain letter), converted as far as they convert.
    std::string bytes;
    for (; i < finding.size() && finding[i] != '"';) {
      if (const std::optional<unsigned char> byte = HighByteEscape(finding, i)) {
        bytes += static_cast<char>(*byte);
        i += 4;
      } else if (finding[i] != '\\') {
        bytes += finding[i++];
      } else {
        break;
      }
    }
    // The run is converted as a whole because one character may be spread over several escapes.
    // Bytes that still do not convert are escaped again.
    shown += to_terminal_->ConvertWith(bytes, [](std::string &out, std::string_view unconverted) {
      for (char byte : unconverted) AppendEscaped(out, static_cast<unsigned char>(byte), true);
    });
  }
  return shown;
}

}  // namespace quorvin::tool
