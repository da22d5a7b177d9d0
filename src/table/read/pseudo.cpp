#include "table/read/pseudo.h"

#include <cstring>

#include "table/read/byte_classes.h"

namespace quorvin {
namespace {

// The Latin-1 byte inserted after `c` by accent doubling, or 0 for none.
unsigned char AccentFor(unsigned char c) {
  switch (c) {
    case '!': return 0xA1;
    case '?': return 0xBF;
    case 'A': return 0xC4;
    case 'E': return 0xCB;
    case 'I': return 0xCF;
    case 'O': return 0xD6;
    case 'U': return 0xDC;
    case 'a': return 0xE4;
    case 'e': return 0xEB;
    case 'i': return 0xEF;
    case 'o': return 0xF6;
    case 'u': return 0xFC;
    case 'y': return 0xFF;
    default: return 0;
  }
}

// What accent doubling inserts after a byte of the table, in each kind of
// code page: its Latin-1 byte, that code point's two UTF-8 bytes (every
// one of them is from U+00A1 up: C2 or C3, then its low six bits), or in a
// double-byte page, which holds no Latin-1 forms, the byte once more.
struct Inserted {
  unsigned char bytes[2];
  std::size_t count;
};

Inserted InsertedAfter(unsigned char c, unsigned char accent, CodePageKind kind) {
  switch (kind) {
    case CodePageKind::kUtf8:
      return {{static_cast<unsigned char>(0xC0 | (accent >> 6)),
               static_cast<unsigned char>(0x80 | (accent & 0x3F))},
              2};
    case CodePageKind::kDoubleByte: return {{c, 0}, 1};
    case CodePageKind::kSingleByte: break;
  }
  return {{accent, 0}, 1};
}

// Replaces `text` by the bytes of `scratch`, keeping both buffers for reuse.
void TakeResult(BlockText &text, BlockText &scratch, std::size_t length) {
  // The bytes were written through data(), so the length has to be set before the swap.
  scratch.buffer.Resize(length);
  text.buffer.Swap(scratch.buffer);
  scratch.buffer.Clear();
}

// The length of the character at in[i]: only a double-byte page needs to
// look, since no byte of a UTF-8 sequence is in the accent table.
std::size_t Step(const CodePage &page, const unsigned char *in, std::size_t i, std::size_t n) {
  return page.kind == CodePageKind::kDoubleByte ? CharacterLength(page, in + i, n - i) : 1;
}

bool DoubleAccents(BlockText &text, BlockText &scratch, const CodePage &page) {
  const auto *in = reinterpret_cast<const unsigned char *>(text.buffer.data());
  const std::size_t n = text.length();
  const std::size_t per_accent = page.kind == CodePageKind::kUtf8 ? 2 : 1;
  std::size_t extra = 1;  // the '&'
  for (std::size_t i = 0; i < n;) {
    const std::size_t step = Step(page, in, i, n);
    if (step == 1 && AccentFor(in[i])) extra += per_accent;
    i += step;
  }
  scratch.buffer.Clear();
  if (n > static_cast<std::size_t>(-1) - extra - 1) return false;
  if (!scratch.buffer.Reserve(n + extra + 1)) return false;
  auto *out = reinterpret_cast<unsigned char *>(scratch.buffer.data());
  std::size_t k = 0;
  for (std::size_t i = 0; i < n;) {
    const std::size_t step = Step(page, in, i, n);
    for (std::size_t b = 0; b < step; ++b) out[k++] = in[i + b];
    if (step == 1) {
      if (const unsigned char accent = AccentFor(in[i])) {
        const Inserted inserted = InsertedAfter(in[i], accent, page.kind);
        for (std::size_t b = 0; b < inserted.count; ++b) out[k++] = inserted.bytes[b];
      }
    }
    i += step;
  }
  out[k++] = '&';
  out[k] = '\0';
  TakeResult(text, scratch, k);
  return true;
}

// Every character that is not whitespace becomes one '*' (in UTF-8 a
// sequence becomes one '*', so the text may get shorter), then the first and
// the last byte, each now a character of its own, become '$'.
void MaskWithStars(BlockText &text, const CodePage &page) {
  char *s = text.buffer.data();
  const std::size_t n = text.length();
  if (n == 0) return;
  std::size_t k = 0;
  if (page.kind == CodePageKind::kUtf8) {
    const auto *in = reinterpret_cast<const unsigned char *>(s);
    for (std::size_t i = 0; i < n;) {
      const std::size_t step = CharacterLength(page, in + i, n - i);
      s[k++] = step == 1 && IsFileWhitespace(s[i]) ? s[i] : '*';
      i += step;
    }
    s[k] = '\0';
    text.buffer.Resize(k);
  } else {
    for (; k < n; ++k) {
      if (!IsFileWhitespace(s[k])) s[k] = '*';
    }
  }
  s[0] = '$';
  s[k - 1] = '$';
}

void PrefixLineNumber(BlockText &text, BlockText &scratch, std::uint64_t line) {
  char digits[20];  // the most that a 64-bit count has
  std::size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + line % 10);
    line /= 10;
  } while (line);
  std::size_t prefix = n + 2;  // digits, ": "
  scratch.buffer.Clear();
  if (text.length() > static_cast<std::size_t>(-1) - prefix - 1) return;
  if (!scratch.buffer.Reserve(prefix + text.length() + 1)) return;
  char *out = scratch.buffer.data();
  std::size_t k = 0;
  while (n) out[k++] = digits[--n];
  out[k++] = ':';
  out[k++] = ' ';
  std::memcpy(out + k, text.buffer.data(), text.length());
  k += text.length();
  out[k] = '\0';
  TakeResult(text, scratch, k);
}

}  // namespace

void ApplyOptions(BlockText &text, BlockText &scratch, OptionFlags flags, std::uint64_t line,
                  const CodePage &page) {
  if (flags & (OPT_ELBONIAN | OPT_XTDELBON)) {
    if (!DoubleAccents(text, scratch, page)) return;
  }
  if (flags & OPT_STARS) MaskWithStars(text, page);
  if (flags & OPT_LINENUM) PrefixLineNumber(text, scratch, line);
}

}  // namespace quorvin
