#include "support/terminal_text.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <utility>
#include <vector>

#include "support/character_names.h"
#include "support/escape.h"

namespace quorvin::tool {

std::optional<TerminalText> TerminalText::FromCommandLine(const CommandLine &line, std::string &error) {
  TerminalText text;
  text.charset_ = line.Value("charset", "CP1252");
  if (line.Has("raw")) return text;
  std::setlocale(LC_CTYPE, "");
  const char *codeset = nl_langinfo(CODESET);
  text.codeset_ = codeset ? codeset : "";
  const bool ascii = SameCharset(text.codeset_, "ANSI_X3.4-1968") || SameCharset(text.codeset_, "ASCII") ||
                     SameCharset(text.codeset_, "US-ASCII");
  if (text.codeset_.empty() || ascii || SameCharset(text.codeset_, text.charset_)) return text;
  if (!line.Has("convert") && !::isatty(STDOUT_FILENO)) return text;
  auto to = std::make_shared<const CharsetConversion>(text.codeset_, text.charset_);
  auto from = std::make_shared<const CharsetConversion>(text.charset_, text.codeset_);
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
          holes.emplace_back(out.size(), bytes);
        } else {
          out += bytes;
        }
      });
  if (!escaped) return converted;
  std::string shown;
  shown.reserve(converted.size());
  std::size_t hole = 0;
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
