// The texts that find, dump and format take from the command line and
// show on standard output, between the translation file's code page and
// the locale's codeset (nl_langinfo(CODESET) of LC_CTYPE). They convert
// when standard output is a terminal (or --convert asks for it) and the
// codeset is known, is not ASCII and differs from the file's code page,
// unless --raw: otherwise bytes go in and out as they are, so that a pipe
// or the C locale sees the file's own bytes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "support/charset.h"
#include "support/command_line.h"

namespace quorvin::tool {

// The options that choose it, for a command's option table.
inline constexpr OptionSpec kCharsetOption = {
    "charset", 0, "NAME",
    "the code page of FILE, in place of the one its `:CHARSET:` block names (without one, and without "
    "`--charset`, CP1252)"};
inline constexpr OptionSpec kRawOption = {"raw", 0, "", "never convert: texts are the file's bytes"};
inline constexpr OptionSpec kConvertOption = {
    "convert", 0, "",
    "convert between the code page and the locale's codeset even when standard output is not a terminal"};

class TerminalText {
 public:
  // For a file in the code page `charset`, by --raw and --convert; nullopt
  // with `error` set when the texts would convert but iconv knows no such
  // conversion.
  static std::optional<TerminalText> FromCommandLine(const CommandLine &line, const std::string &charset,
                                                     std::string &error);

  bool converting() const { return to_terminal_ != nullptr; }

  // A text typed in the locale's codeset, in the file's code page; nullopt
  // with `error` set when a character has no form there.
  std::optional<std::string> FromUser(const std::string &typed, std::string &error) const;

  // A text of the file for standard output: as it is, or with C escapes
  // (`escaped`, as Escape()); converted when converting, a byte that has no
  // form in the codeset then as it is (escaped: as an octal escape).
  std::string Shown(std::string_view text, bool escaped) const;

  // A finding about the file, whose quoted texts show the bytes from 0x80 up
  // as octal escapes (Quote()): when converting, each run of such escapes
  // that converts is shown as its characters instead.
  std::string ShownFinding(std::string_view finding) const;

 private:
  std::string charset_, codeset_;
  std::shared_ptr<const CharsetConversion> to_terminal_, from_terminal_;
};

}  // namespace quorvin::tool
