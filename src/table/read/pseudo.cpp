/*
 * Rewrites a loaded text in place of the original, in up to three steps run by ApplyOptions. The
 * two steps that lengthen the text build their result in the scratch buffer and then swap it in,
 * so the old text's storage becomes the next scratch. Masking keeps the length and works directly
 * on the text.
 */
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

// Replaces `text` by the bytes of `scratch`, keeping both buffers for reuse.
void TakeResult(BlockText &text, BlockText &scratch, std::size_t length) {
  // The bytes were written through data(), so the length has to be set before the swap.
  scratch.buffer.Resize(length);
  text.buffer.Swap(scratch.buffer);
  scratch.buffer.Clear();
}

// Counts the insertions first, so that one reservation covers the whole result: "Hi!" gains two
// accents and the '&', giving 6 bytes plus the NUL.
bool DoubleAccents(BlockText &text, BlockText &scratch) {
  const auto *in = reinterpret_cast<const unsigned char *>(text.buffer.data());
  std::size_t extra = 1;  // the '&'
  for (std::size_t i = 0; i < text.length(); ++i) extra += AccentFor(in[i]) != 0;
  scratch.buffer.Clear();
  // Keeps the size sum below from wrapping around to a small reservation.
  if (text.length() > static_cast<std::size_t>(-1) - extra - 1) return false;
  if (!scratch.buffer.Reserve(text.length() + extra + 1)) return false;
  auto *out = reinterpret_cast<unsigned char *>(scratch.buffer.data());
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.length(); ++i) {
    out[n++] = in[i];
    if (unsigned char accent = AccentFor(in[i])) out[n++] = accent;
  }
  out[n++] = '&';
  out[n] = '\0';
  TakeResult(text, scratch, n);
  return true;
}

void MaskWithStars(BlockText &text) {
  char *s = text.buffer.data();
  if (text.length() == 0) return;
  for (std::size_t i = 0; i < text.length(); ++i) {
    if (!IsFileWhitespace(s[i])) s[i] = '*';
  }
  // The ends are overwritten even when they are whitespace; "abcd" becomes "$**$", and a single
  // byte becomes "$".
  s[0] = '$';
  s[text.length() - 1] = '$';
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

void ApplyOptions(BlockText &text, BlockText &scratch, OptionFlags flags, std::uint64_t line) {
  if (flags & (OPT_ELBONIAN | OPT_XTDELBON)) {
    if (!DoubleAccents(text, scratch)) return;
  }
  if (flags & OPT_STARS) MaskWithStars(text);
  if (flags & OPT_LINENUM) PrefixLineNumber(text, scratch, line);
}

}  // namespace quorvin
