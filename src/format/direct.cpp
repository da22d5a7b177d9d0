#include "format/direct.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "base/copy_bytes.h"
#include "base/find_byte.h"

namespace quorvin {
namespace {

// A conversion's flags, width and precision, stars read.
struct Layout {
  bool left = false;       // '-'
  bool plus = false;       // '+'
  bool space = false;      // ' '
  bool alternate = false;  // '#'
  bool zero = false;       // '0'
  std::int64_t width = 0;
  std::int64_t precision = -1;  // none
};

// A width or precision beyond this cannot fit the buffer anyway.
constexpr std::int64_t kMaxField = sizeof(DirectBuffer::bytes);

std::int64_t ReadDigits(const char *&p) {
  std::int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');  // at most 65535 (grammar)
  return value;
}

// A star's value: the next int argument.
std::int64_t ReadStar(ArgumentList &args) { return va_arg(args.list, int); }

// Reads the layout as the C library does: a negative star width is the '-'
// flag and its magnitude, a negative star precision is none.
Layout ReadLayout(const Conversion &c, ArgumentList &args) {
  Layout layout;
  if (c.layout_length == 0) return layout;  // the usual conversion: a character alone
  const char *p = c.text;
  for (;; ++p) {
    if (*p == '-') {
      layout.left = true;
    } else if (*p == '+') {
      layout.plus = true;
    } else if (*p == ' ') {
      layout.space = true;
    } else if (*p == '#') {
      layout.alternate = true;
    } else if (*p == '0') {
      layout.zero = true;
    } else {
      break;
    }
  }
  if (*p == '*') {
    ++p;
    layout.width = ReadStar(args);
    if (layout.width < 0) {
      layout.left = true;
      layout.width = -layout.width;
    }
  } else {
    layout.width = ReadDigits(p);
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      layout.precision = ReadStar(args);
      if (layout.precision < 0) layout.precision = -1;
    } else {
      layout.precision = ReadDigits(p);
    }
  }
  return layout;
}

bool OnlyLeftFlag(const Layout &layout) {
  return !layout.plus && !layout.space && !layout.alternate && !layout.zero;
}

// An integer argument as its magnitude and sign, read as the conversion's
// kind and narrowed as its size prefix says.
struct Integer {
  std::uintmax_t magnitude;
  bool negative;
};

template <class T> Integer FromSigned(T value) {
  using U = std::make_unsigned_t<T>;
  const bool negative = value < 0;
  const U magnitude = negative ? static_cast<U>(0) - static_cast<U>(value) : static_cast<U>(value);
  return {magnitude, negative};
}

template <class T> Integer FromUnsigned(T value) { return {value, false}; }

Integer ReadSignedInteger(const Conversion &c, ArgumentList &args) {
  switch (c.kind) {
    case ArgumentKind::kLong: return FromSigned(va_arg(args.list, long));
    case ArgumentKind::kLongLong: return FromSigned(va_arg(args.list, long long));
    case ArgumentKind::kIntmax: return FromSigned(va_arg(args.list, std::intmax_t));
    case ArgumentKind::kSize:
      return FromSigned(static_cast<std::make_signed_t<std::size_t>>(va_arg(args.list, std::size_t)));
    case ArgumentKind::kPtrdiff: return FromSigned(va_arg(args.list, std::ptrdiff_t));
    default: break;
  }
  const int value = va_arg(args.list, int);
  const std::string_view prefix = c.rule->library_prefix;
  if (prefix == "hh") return FromSigned(static_cast<signed char>(value));
  if (prefix == "h") return FromSigned(static_cast<short>(value));
  return FromSigned(value);
}

Integer ReadUnsignedInteger(const Conversion &c, ArgumentList &args) {
  switch (c.kind) {
    case ArgumentKind::kLong: return FromUnsigned(va_arg(args.list, unsigned long));
    case ArgumentKind::kLongLong: return FromUnsigned(va_arg(args.list, unsigned long long));
    case ArgumentKind::kIntmax: return FromUnsigned(va_arg(args.list, std::uintmax_t));
    case ArgumentKind::kSize: return FromUnsigned(va_arg(args.list, std::size_t));
    case ArgumentKind::kPtrdiff:
      return FromUnsigned(
          static_cast<std::make_unsigned_t<std::ptrdiff_t>>(va_arg(args.list, std::ptrdiff_t)));
    default: break;
  }
  const unsigned value = va_arg(args.list, unsigned);
  const std::string_view prefix = c.rule->library_prefix;
  if (prefix == "hh") return FromUnsigned(static_cast<unsigned char>(value));
  if (prefix == "h") return FromUnsigned(static_cast<unsigned short>(value));
  return FromUnsigned(value);
}

// Room for `count` more bytes of argument text, or null.
char *Take(DirectBuffer &buffer, std::int64_t count) {
  if (count > static_cast<std::int64_t>(sizeof buffer.bytes - buffer.used)) return nullptr;
  char *at = buffer.bytes + buffer.used;
  buffer.used += static_cast<std::size_t>(count);
  return at;
}

char *Fill(char *out, char byte, std::int64_t count) {
  if (count <= 0) return out;
  std::memset(out, byte, static_cast<std::size_t>(count));
  return out + count;
}

char *Copy(char *out, const char *bytes, std::size_t count) {
  CopyBytes(out, bytes, count);
  return out + count;
}

// The digits of a magnitude, written backwards from `end`; returns where
// they begin. Zero has the one digit "0". Each base has its own loop, so
// that the divisions are by constants (multiplications and shifts), not
// divide instructions.
template <class Unsigned> char *WriteDecimalOf(Unsigned magnitude, char *end) {
  do {
    *--end = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return end;
}

// Most numbers fit 32 bits, where a 32-bit build divides in one instruction
// rather than in a library call.
char *WriteDecimal(std::uintmax_t magnitude, char *end) {
  if (magnitude <= UINT32_MAX) return WriteDecimalOf(static_cast<std::uint32_t>(magnitude), end);
  return WriteDecimalOf(magnitude, end);
}

char *WritePowerOfTwo(std::uintmax_t magnitude, unsigned bits, const char *digits, char *end) {
  const std::uintmax_t mask = (std::uintmax_t{1} << bits) - 1;
  do {
    *--end = digits[magnitude & mask];
    magnitude >>= bits;
  } while (magnitude != 0);
  return end;
}

char *WriteDigits(std::uintmax_t magnitude, char character, char *end) {
  switch (character) {
    case 'o': return WritePowerOfTwo(magnitude, 3, "01234567", end);
    case 'x': return WritePowerOfTwo(magnitude, 4, "0123456789abcdef", end);
    case 'X': return WritePowerOfTwo(magnitude, 4, "0123456789ABCDEF", end);
    default: return WriteDecimal(magnitude, end);
  }
}

// An integer conversion: its sign or base prefix, the zeros that its
// precision (or the '0' flag) asks for, its digits, and spaces to its
// width.
bool FormatInteger(const Conversion &c, ArgumentList &args, DirectBuffer &buffer, Piece *piece) {
  const Layout layout = ReadLayout(c, args);
  const char ch = c.character;
  const bool is_signed = ch == 'd' || ch == 'i';
  const Integer value = is_signed ? ReadSignedInteger(c, args) : ReadUnsignedInteger(c, args);
  if (layout.width > kMaxField || layout.precision > kMaxField) return false;

  const unsigned base = ch == 'o' ? 8 : ch == 'x' || ch == 'X' ? 16 : 10;
  // Flags that the C standard gives no meaning for the conversion ('+' and
  // ' ' of an unsigned one, '#' of a decimal one), and the alternate octal
  // form of zero with no digits, which is "0" by the standard: C libraries
  // differ there, so those are left to the C library, and a message prints
  // the same whichever way it is formatted.
  if (!is_signed && (layout.plus || layout.space)) return false;
  if (layout.alternate && base == 10) return false;
  if (layout.alternate && base == 8 && value.magnitude == 0 && layout.precision == 0) return false;
  char digit_room[sizeof(std::uintmax_t) * 3 + 1];
  char *const digits_end = digit_room + sizeof digit_room;
  const char *digits = WriteDigits(value.magnitude, ch, digits_end);
  std::size_t digit_count = static_cast<std::size_t>(digits_end - digits);
  if (value.magnitude == 0 && layout.precision == 0) digit_count = 0;  // no digits at all

  char prefix[2];
  std::size_t prefix_length = 0;
  if (is_signed && (value.negative || layout.plus || layout.space)) {
    prefix[prefix_length++] = value.negative ? '-' : layout.plus ? '+' : ' ';
  } else if (layout.alternate && base == 16 && value.magnitude != 0) {
    prefix[prefix_length++] = '0';
    prefix[prefix_length++] = ch;
  }
  std::int64_t zeros = layout.precision > static_cast<std::int64_t>(digit_count)
                           ? layout.precision - static_cast<std::int64_t>(digit_count)
                           : 0;
  // The alternate octal form begins with a zero, written or added.
  if (layout.alternate && base == 8 && zeros == 0 && (digit_count == 0 || digits[0] != '0')) zeros = 1;

  const std::int64_t body = static_cast<std::int64_t>(prefix_length + digit_count) + zeros;
  const std::int64_t pad = layout.width > body ? layout.width - body : 0;
  const bool zero_pad = layout.zero && !layout.left && layout.precision < 0;
  char *const start = Take(buffer, body + pad);
  if (!start) return false;
  char *out = start;
  if (!layout.left && !zero_pad) out = Fill(out, ' ', pad);
  out = Copy(out, prefix, prefix_length);
  if (zero_pad) out = Fill(out, '0', pad);
  out = Fill(out, '0', zeros);
  out = Copy(out, digits, digit_count);
  if (layout.left) out = Fill(out, ' ', pad);
  *piece = {start, static_cast<std::size_t>(out - start)};
  return true;
}

// The bytes of s's argument that its precision lets through, up to its
// NUL; false when they hold 0x7F, which the combined format cuts at.
bool ReadTextArgument(const char *text, std::int64_t precision, std::size_t &count) {
  if (precision < 0) {
    const char *stop = FindByteOrEnd(text, '\x7F');  // its end and its first 0x7F
    count = static_cast<std::size_t>(stop - text);
    return *stop == '\0';
  }
  const void *end = std::memchr(text, '\0', static_cast<std::size_t>(precision));
  count = end ? static_cast<std::size_t>(static_cast<const char *>(end) - text)
              : static_cast<std::size_t>(precision);
  return std::memchr(text, '\x7F', count) == nullptr;
}

// c of an int and s of a narrow string: the bytes, spaces to the width.
bool FormatCharacters(const Conversion &c, ArgumentList &args, DirectBuffer &buffer, Piece *piece) {
  const Layout layout = ReadLayout(c, args);
  if (!OnlyLeftFlag(layout) || layout.width > kMaxField) return false;
  char byte;
  const char *bytes;
  std::size_t count;
  if (c.character == 'c') {
    if (layout.precision >= 0) return false;
    byte = static_cast<char>(static_cast<unsigned char>(va_arg(args.list, int)));
    if (byte == '\0' || byte == '\x7F') return false;
    bytes = &byte;
    count = 1;
  } else {
    bytes = va_arg(args.list, const char *);
    if (!bytes || !ReadTextArgument(bytes, layout.precision, count)) return false;
    if (layout.width <= static_cast<std::int64_t>(count)) {
      *piece = {bytes, count};  // the caller's string as it lies
      return true;
    }
  }
  const std::int64_t pad =
      layout.width > static_cast<std::int64_t>(count) ? layout.width - static_cast<std::int64_t>(count) : 0;
  char *const start = Take(buffer, static_cast<std::int64_t>(count) + pad);
  if (!start) return false;
  char *out = start;
  if (!layout.left) out = Fill(out, ' ', pad);
  out = Copy(out, bytes, count);
  if (layout.left) out = Fill(out, ' ', pad);
  *piece = {start, static_cast<std::size_t>(out - start)};
  return true;
}

// An int's digits, with the sign of a negative one.
bool FormatBareInt(std::int64_t value, DirectBuffer &buffer, Piece *piece) {
  char room[sizeof(std::int64_t) * 3 + 2];
  char *const end = room + sizeof room;
  const bool negative = value < 0;
  char *digits = WriteDecimal(static_cast<std::uint64_t>(negative ? -value : value), end);
  if (negative) *--digits = '-';
  const std::size_t count = static_cast<std::size_t>(end - digits);
  char *const start = Take(buffer, static_cast<std::int64_t>(count));
  if (!start) return false;
  CopyBytes(start, digits, count);
  *piece = {start, count};
  return true;
}

// The usual conversions, a character alone: %d, %i and %u of an int (no
// size prefix) and %s, read without the general layout.
bool FormatBare(const Conversion &c, ArgumentList &args, DirectBuffer &buffer, Piece *piece, bool &handled) {
  handled = (c.kind == ArgumentKind::kInt && c.rule->library_prefix.empty()) ||
            c.kind == ArgumentKind::kNarrowString;
  if (!handled) return false;
  switch (c.character) {
    case 'd':
    case 'i': return FormatBareInt(va_arg(args.list, int), buffer, piece);
    case 'u': return FormatBareInt(va_arg(args.list, unsigned), buffer, piece);
    case 's': {
      const char *text = va_arg(args.list, const char *);
      std::size_t count;
      if (!text || !ReadTextArgument(text, -1, count)) return false;
      *piece = {text, count};
      return true;
    }
    default: handled = false; return false;
  }
}

// Formats the argument of one conversion that the message shows.
bool FormatShown(const Conversion &c, ArgumentList &args, DirectBuffer &buffer, Piece *piece) {
  if (c.layout_length == 0) {
    bool handled;
    const bool formatted = FormatBare(c, args, buffer, piece, handled);
    if (handled) return formatted;
  }
  switch (c.character) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X': return FormatInteger(c, args, buffer, piece);
    case 'c': return c.kind == ArgumentKind::kInt && FormatCharacters(c, args, buffer, piece);
    case 's': return c.kind == ArgumentKind::kNarrowString && FormatCharacters(c, args, buffer, piece);
    default: return false;
  }
}

// Reads past the argument of a number that the message does not show.
bool SkipHidden(const Conversion &c, ArgumentList &args) {
  for (int i = 0; i < c.stars; ++i) ReadStar(args);
  switch (c.kind) {
    case ArgumentKind::kInt: (void)va_arg(args.list, int); return true;
    case ArgumentKind::kLong: (void)va_arg(args.list, long); return true;
    case ArgumentKind::kLongLong: (void)va_arg(args.list, long long); return true;
    case ArgumentKind::kIntmax: (void)va_arg(args.list, std::intmax_t); return true;
    case ArgumentKind::kSize: (void)va_arg(args.list, std::size_t); return true;
    case ArgumentKind::kPtrdiff: (void)va_arg(args.list, std::ptrdiff_t); return true;
    case ArgumentKind::kNarrowString: (void)va_arg(args.list, const char *); return true;
    case ArgumentKind::kDouble: (void)va_arg(args.list, double); return true;
    case ArgumentKind::kLongDouble: (void)va_arg(args.list, long double); return true;
    case ArgumentKind::kPointer: (void)va_arg(args.list, void *); return true;
    default: return false;  // wide characters and counts: the combined format's
  }
}

}  // namespace

bool FormatDirectly(const ParsedText &own, const ParsedText &shown, ArgumentList &args, DirectBuffer &buffer,
                    Piece *pieces) {
  std::size_t next = 0;  // the next slot of `shown`
  for (const NumberedConversion &number : own.conversions) {
    const bool shows = next < shown.conversions.size() && shown.conversions[next].number == number.number;
    const bool read = shows ? FormatShown(shown.conversions[next].conversion, args, buffer, &pieces[next])
                            : SkipHidden(number.conversion, args);
    if (!read) return false;
    if (shows) ++next;
  }
  return true;
}

}  // namespace quorvin
