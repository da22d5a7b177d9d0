#include "scan/encoding_watch.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvin::tool {
namespace {

std::string Hex(std::string_view bytes) {
  std::string out;
  char digits[4];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", c);
    if (!out.empty()) out += ' ';
    out += digits;
  }
  return out;
}

std::string CodePoint(std::uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// Starts a sequence at `c` when it is a lead byte of UTF-8 (C2 to F4), with
// the range of the byte after it that keeps it valid (no overlong form, no
// surrogate, nothing above U+10FFFF).
bool Lead(EncodingWatch &w, unsigned char c, int line) {
  w.low = 0x80;
  w.high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    w.expected = 1;
    w.code_point = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    w.expected = 2;
    w.code_point = c & 0x0F;
    if (c == 0xE0) w.low = 0xA0;
    if (c == 0xED) w.high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    w.expected = 3;
    w.code_point = c & 0x07;
    if (c == 0xF0) w.low = 0x90;
    if (c == 0xF4) w.high = 0x8F;
  } else {
    return false;
  }
  w.sequence.assign(1, static_cast<char>(c));
  w.sequence_line = line;
  return true;
}

void Complete(EncodingWatch &w) {
  w.sequence_bytes += w.sequence.size();
  if (w.sequences++ == 0) {
    w.first_line = w.sequence_line;
    w.first_bytes = w.sequence;
    w.first_code_point = w.code_point;
  }
  if (w.last_line != w.sequence_line) {
    w.last_line = w.sequence_line;
    ++w.lines;
  }
}

// The UTF-8 sequences of a single-byte file, which may cross the cut of a
// long line.
void OnHighByte(EncodingWatch &w, unsigned char c, int line) {
  ++w.high_bytes;
  if (w.expected > 0) {
    if (c >= w.low && c <= w.high) {
      w.sequence += static_cast<char>(c);
      w.code_point = (w.code_point << 6) | (c & 0x3F);
      w.low = 0x80;
      w.high = 0xBF;
      if (--w.expected == 0) Complete(w);
      return;
    }
    w.expected = 0;  // not UTF-8 after all; the byte may start a sequence of its own
  }
  Lead(w, c, line);
}

// The column of text[offset] as an editor counts it: characters from 1.
int Column(const EncodingWatch &w, std::string_view text, std::size_t offset) {
  int column = 1;
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  for (std::size_t i = 0; i < offset; ++column) {
    i += w.single_byte ? 1 : CharacterLength(w.page, bytes + i, text.size() - i);
  }
  return column;
}

// What is wrong with the bytes at text[offset], where the conversion from
// the code page stopped.
std::string WhatIsWrong(const EncodingWatch &w, std::string_view text, std::size_t offset) {
  const auto c = static_cast<unsigned char>(text[offset]);
  const std::string source = " (the file's code page is " + w.charset + ")";
  if (w.page.kind == CodePageKind::kUtf8) {
    return "byte " + Hex(text.substr(offset, 1)) + " is not UTF-8: it begins no character, or one cut short" +
           source;
  }
  if (w.page.kind == CodePageKind::kDoubleByte && IsLeadByte(*w.page.bytes, c)) {
    if (offset + 1 >= text.size() ||
        !IsTrailByte(*w.page.bytes, static_cast<unsigned char>(text[offset + 1]))) {
      const std::string next = offset + 1 >= text.size() || text[offset + 1] == '\n'
                                   ? "the end of the line"
                                   : "byte " + Hex(text.substr(offset + 1, 1));
      return "broken double-byte character: byte " + Hex(text.substr(offset, 1)) + " begins one, and " +
             next + " cannot end it" + source;
    }
    return "bytes " + Hex(text.substr(offset, 2)) + " are no character of " + w.charset;
  }
  return "byte " + Hex(text.substr(offset, 1)) + " is no character of " + w.charset;
}

// Whether the reader's unescape step takes a backslash before text[at] for
// the start of an escape that changes the bytes. (A second backslash makes
// an escaped backslash: the way to write such a trail byte.)
bool StartsAnEscape(std::string_view text, std::size_t at) {
  if (at >= text.size()) return false;
  const char c = text[at];
  if (std::string_view("\"'?abfnrtv01234567").find(c) != std::string_view::npos) return true;
  return c == 'x' && at + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[at + 1]));
}

// A double-byte character whose trail byte is 5C, a backslash to the
// reader's unescape step, before a byte that makes an escape of it: the
// character is lost in the escape.
void CheckBackslashTrails(EncodingWatch &w, std::string_view text) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharacterLength(w.page, bytes + i, text.size() - i);
    if (length == 2 && bytes[i + 1] == '\\' && StartsAnEscape(text, i + 2)) {
      w.findings.push_back({w.line, Severity::kError,
                            "character " + Hex(text.substr(i, 2)) +
                                " ends in the byte 5C, a backslash to the reader, which with the \"" +
                                std::string(1, text[i + 2]) +
                                "\" after it reads as an escape: the character is lost; write its "
                                "trail byte twice (" +
                                Hex(text.substr(i, 2)) + " 5C), which reads as the character",
                            "backslash trail byte", Column(w, text, i)});
      return;
    }
    i += length;
  }
}

// Checks the line just read against the code page: its first fault.
void FinishLine(EncodingWatch &w) {
  const std::string_view text = w.bytes;
  if (text.empty()) return;
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return;
  std::optional<std::size_t> fault;
  if (w.page.kind == CodePageKind::kUtf8) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    for (std::size_t i = 0; i < text.size() && !fault;) {
      const std::size_t length = Utf8SequenceLength(bytes + i, text.size() - i);
      if (length == 0) fault = i;
      i += length;
    }
  } else if (w.to_utf8) {
    Unconverted failure;
    if (!w.to_utf8->Convert(text, failure, nullptr)) fault = failure.offset;
  }
  if (fault) {
    w.findings.push_back({w.line, Severity::kError, WhatIsWrong(w, text, *fault), "byte not of the code page",
                          Column(w, text, *fault)});
  } else if (w.page.kind == CodePageKind::kDoubleByte) {
    CheckBackslashTrails(w, text);
  }
}

void ReportUtf8(const EncodingWatch &w, Diagnostics &out) {
  std::string text = "UTF-8 sequence " + Hex(w.first_bytes) + " (" + CodePoint(w.first_code_point) +
                     ") in a file read as " + w.charset + ", which shows it as " +
                     std::to_string(w.first_bytes.size()) + " characters: the file looks saved as UTF-8";
  if (w.sequences > 1) {
    text += "; " + std::to_string(w.sequences) + " such sequences on " + std::to_string(w.lines) +
            (w.lines == 1 ? " line" : " lines");
  }
  text += "; name its code page in a :CHARSET: block (UTF-8), or convert it (iconv -f UTF-8 -t " + w.charset +
          ")";
  out.push_back({w.first_line, Severity::kWarning, text, "UTF-8 in a single-byte file"});
}

}  // namespace

std::optional<bool> IsSingleByteCharset(const std::string &charset) {
  const iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  bool single = true;
  for (int b = 0x80; b <= 0xFF && single; ++b) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {static_cast<char>(b)};
    char converted[16];
    char *from = in, *to = converted;
    std::size_t from_left = 1, to_left = sizeof converted;
    // A byte that only begins a character leaves the input incomplete.
    if (iconv(cd, &from, &from_left, &to, &to_left) == static_cast<std::size_t>(-1) && errno == EINVAL) {
      single = false;
    }
  }
  iconv_close(cd);
  return single;
}

std::optional<std::string> Utf16Form(std::string_view start) {
  if (start.starts_with("\xFF\xFE")) return "UTF-16LE";
  if (start.starts_with("\xFE\xFF")) return "UTF-16BE";
  // Without a byte order mark: ASCII text in UTF-16 has a NUL in every
  // other byte, and no NUL between them.
  const std::size_t n = std::min<std::size_t>(start.size(), 512) & ~std::size_t{1};
  if (n < 8) return std::nullopt;
  for (int odd : {1, 0}) {
    bool every_other = true;
    for (std::size_t i = 0; i < n && every_other; i += 2) {
      every_other = start[i + odd] == '\0' && start[i + 1 - odd] != '\0';
    }
    if (every_other) return odd ? "UTF-16LE" : "UTF-16BE";
  }
  return std::nullopt;
}

Diagnostic Utf16Finding(const std::string &form) {
  return {1,
          Severity::kError,
          "the file is UTF-16 (" + form +
              "), two or four bytes a character, which the library cannot read: it finds no header in "
              "it and gives an empty table; save the file as UTF-8 (in Notepad: Save as, Encoding UTF-8), "
              "or in the application's code page with a :CHARSET: block that names it",
          {}};
}

void StartEncoding(EncodingWatch &w, const std::string &charset, bool checked) {
  w.charset = charset;
  w.checked = checked;
  w.page = CodePageNamed(charset.data(), charset.size());
  w.single_byte = IsSingleByteCharset(charset).value_or(true) && w.page.kind == CodePageKind::kSingleByte;
  if (checked && w.page.kind != CodePageKind::kUtf8) {
    auto to_utf8 = std::make_shared<const CharsetConversion>("UTF-8", charset);
    if (to_utf8->ok()) w.to_utf8 = std::move(to_utf8);
  }
}

void OnBytes(EncodingWatch &w, std::string_view piece, int line) {
  if (w.checked) {
    if (line != w.line) {
      FinishLine(w);
      w.bytes.clear();
    }
    w.bytes += piece;
  }
  w.line = line;
  if (!w.single_byte) return;
  const char *bytes = piece.data();
  const std::size_t size = piece.size();
  for (std::size_t i = 0; i < size; ++i) {
    if (w.expected == 0) {  // most bytes are ASCII: skip them eight at a time
      for (std::uint64_t word; i + 8 <= size; i += 8) {
        std::memcpy(&word, bytes + i, 8);
        if (word & 0x8080808080808080u) break;
      }
      while (i < size && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
      if (i == size) break;
    }
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x80) {
      OnHighByte(w, c, line);
    } else {
      w.expected = 0;
    }
  }
}

void FinishEncoding(EncodingWatch &w, bool declared, Diagnostics &out) {
  if (w.checked) FinishLine(w);
  out.insert(out.end(), w.findings.begin(), w.findings.end());
  // Most of the bytes from 0x80 up, not a few that happen to read as UTF-8
  // (Ukrainian "Пі" in CP1251 is CF B3).
  if (!declared && w.sequences > 0 && 2 * w.sequence_bytes > w.high_bytes) ReportUtf8(w, out);
}

}  // namespace quorvin::tool
