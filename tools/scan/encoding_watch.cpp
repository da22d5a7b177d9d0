#include "scan/encoding_watch.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "scan/header_lint.h"

namespace quorvin::tool {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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
  w.bytes.assign(1, static_cast<char>(c));
  w.sequence_line = line;
  return true;
}

void Complete(EncodingWatch &w) {
  if (w.sequences++ == 0) {
    w.first_line = w.sequence_line;
    w.first_bytes = w.bytes;
    w.first_code_point = w.code_point;
  }
  if (w.last_line != w.sequence_line) {
    w.last_line = w.sequence_line;
    ++w.lines;
  }
}

void OnByte(EncodingWatch &w, unsigned char c, int line) {
  if (w.expected > 0) {
    if (c >= w.low && c <= w.high) {
      w.bytes += static_cast<char>(c);
      w.code_point = (w.code_point << 6) | (c & 0x3F);
      w.low = 0x80;
      w.high = 0xBF;
      if (--w.expected == 0) Complete(w);
      return;
    }
    w.expected = 0;  // not UTF-8 after all; the byte may start a sequence of its own
  }
  if (c >= 0x80) Lead(w, c, line);
}

void ReportByteOrderMark(const EncodingWatch &w, Diagnostics &out) {
  const std::string mark = "UTF-8 byte order mark (EF BB BF) at the start of the file";
  if (w.hidden_header.empty()) {
    out.push_back({1, Severity::kWarning,
                   mark + ": the reader takes it as 3 bytes of line 1" +
                       (w.single_byte ? ", which " + w.charset + " shows as 3 characters" : std::string()) +
                       "; save the file without it",
                   "byte order mark"});
    return;
  }
  std::string lost = "reads its block as comment lines";
  if (w.skipped_line) {
    lost += " and skips the translated block of line " + std::to_string(w.skipped_line) +
            ", which then has no English block before it";
  }
  out.push_back({1, Severity::kError,
                 mark + ": the reader does not see the header " + std::string(w.hidden_header) +
                     " after it, " + lost + "; save the file without it",
                 "byte order mark"});
}

void ReportUtf8(const EncodingWatch &w, Diagnostics &out) {
  std::string text = "UTF-8 sequence " + Hex(w.first_bytes) + " (" + CodePoint(w.first_code_point) +
                     ") in a file read as " + w.charset + ", which shows it as " +
                     std::to_string(w.first_bytes.size()) + " characters: the file looks saved as UTF-8";
  if (w.sequences > 1) {
    text += "; " + std::to_string(w.sequences) + " such sequences on " + std::to_string(w.lines) +
            (w.lines == 1 ? " line" : " lines");
  }
  text += "; convert it (iconv -f UTF-8 -t " + w.charset + ") or name its code page with --charset";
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

void OnBytes(EncodingWatch &w, std::string_view piece, int line) {
  if (!w.started && piece.starts_with(kByteOrderMark)) {
    w.byte_order_mark = true;
    piece.remove_prefix(kByteOrderMark.size());
    w.hidden_header = HeaderOpened(piece);
  }
  w.started = true;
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
    OnByte(w, static_cast<unsigned char>(bytes[i]), line);
  }
}

bool HidesEnglish(const EncodingWatch &w) { return w.hidden_header == ":ENGLISH:"; }

void FinishEncoding(const EncodingWatch &w, Diagnostics &out) {
  if (w.byte_order_mark) ReportByteOrderMark(w, out);
  if (w.sequences > 0) ReportUtf8(w, out);
}

}  // namespace quorvin::tool
