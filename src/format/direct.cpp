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

// A field as the C library lays out every conversion (C11 7.21.6.1):
//
//   <left-padding><sign><prefix><zeros><digits><right-padding>
//
// An integer conversion has at most one of sign and prefix (`lead`), and
// zeros from its precision, its alternate octal form or the '0' flag; a
// character or string conversion has its bytes alone. The padding goes to
// one of three places (Pad).
struct Field {
  std::int64_t left = 0;  // spaces
  char lead[2] = {};      // the sign, or the base prefix
  std::size_t lead_length = 0;
  std::int64_t zeros = 0;
  const char *body = nullptr;  // the digits, or the bytes of c or s
  std::size_t body_length = 0;
  std::int64_t right = 0;  // spaces
};

// "If the converted value has fewer characters than the field width, it is
// padded with spaces (by default) on the left (or right, if the left
// adjustment flag ... has been given) to the field width." With the '0' flag
// (`zero_pad`), "leading zeros (following any indication of sign or base)
// are used to pad to the field width rather than performing space padding".
void Pad(Field &field, std::int64_t width, bool left_adjusted, bool zero_pad) {
  const std::int64_t length = static_cast<std::int64_t>(field.lead_length + field.body_length) + field.zeros;
  const std::int64_t pad = width > length ? width - length : 0;
  if (left_adjusted) {
    field.right = pad;
  } else if (zero_pad) {
    field.zeros += pad;
  } else {
    field.left = pad;
  }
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

// Writes the field into the buffer, in the order above; false when it does
// not fit.
bool WriteField(const Field &field, DirectBuffer &buffer, Piece *piece) {
  const std::int64_t length = field.left + static_cast<std::int64_t>(field.lead_length) + field.zeros +
                              static_cast<std::int64_t>(field.body_length) + field.right;
  char *const start = Take(buffer, length);
  if (!start) return false;
  char *out = Fill(start, ' ', field.left);
  out = Copy(out, field.lead, field.lead_length);
  out = Fill(out, '0', field.zeros);
  out = Copy(out, field.body, field.body_length);
  out = Fill(out, ' ', field.right);
  *piece = {start, static_cast<std::size_t>(out - start)};
  return true;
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

// The integer conversions d i o u x X.
struct IntegerConversion {
  Layout layout;
  Integer value;
  char character;
  bool is_signed;  // d and i
  unsigned base;
};

// Flags that the C standard gives no meaning for the conversion ('+' and
// ' ' of an unsigned one, '#' of a decimal one), and the alternate octal
// form of zero with no digits, which is "0" by the standard: C libraries
// differ there, so those are left to the C library, and a message prints
// the same whichever way it is formatted.
bool LeftToTheCLibrary(const IntegerConversion &c) {
  if (!c.is_signed && (c.layout.plus || c.layout.space)) return true;
  if (c.layout.alternate && c.base == 10) return true;
  return c.layout.alternate && c.base == 8 && c.value.magnitude == 0 && c.layout.precision == 0;
}

// The sign: "The result of a signed conversion always begins with a plus or
// minus sign" with '+'; with ' ', "if the first character of a signed
// conversion is not a sign ... a space is prefixed to the result. If the
// space and + flags both appear, the space flag is ignored."
// The prefix: with '#', "for x (or X) conversion, a nonzero result has 0x
// (or 0X) prefixed to it."
void WriteSignOrPrefix(const IntegerConversion &c, Field &field) {
  if (c.is_signed && (c.value.negative || c.layout.plus || c.layout.space)) {
    field.lead[field.lead_length++] = c.value.negative ? '-' : c.layout.plus ? '+' : ' ';
  } else if (c.layout.alternate && c.base == 16 && c.value.magnitude != 0) {
    field.lead[field.lead_length++] = '0';
    field.lead[field.lead_length++] = c.character;
  }
}

// The digits, written backwards from the end of `room`: "The result of
// converting a zero value with a precision of zero is no characters."
void WriteIntegerDigits(const IntegerConversion &c, char *room_end, Field &field) {
  field.body = WriteDigits(c.value.magnitude, c.character, room_end);
  field.body_length = static_cast<std::size_t>(room_end - field.body);
  if (c.value.magnitude == 0 && c.layout.precision == 0) field.body_length = 0;
}

// "The precision specifies the minimum number of digits to appear; if the
// value being converted can be represented in fewer digits, it is expanded
// with leading zeros." With '#', "for o conversion, it increases the
// precision, if and only if necessary, to force the first digit of the
// result to be a zero".
void WritePrecisionZeros(const IntegerConversion &c, Field &field) {
  const auto digits = static_cast<std::int64_t>(field.body_length);
  field.zeros = c.layout.precision > digits ? c.layout.precision - digits : 0;
  const bool leads_with_zero = field.zeros > 0 || (field.body_length > 0 && field.body[0] == '0');
  if (c.layout.alternate && c.base == 8 && !leads_with_zero) field.zeros = 1;
}

// An integer conversion: its sign or base prefix, its digits, the zeros of
// its precision, then the padding to its width. "If the 0 and - flags both
// appear, the 0 flag is ignored. For d, i, o, u, x, and X conversions, if a
// precision is specified, the 0 flag is ignored."
bool FormatInteger(const Conversion &conversion, ArgumentList &args, DirectBuffer &buffer, Piece *piece) {
  IntegerConversion c;
  c.layout = ReadLayout(conversion, args);
  c.character = conversion.character;
  c.is_signed = c.character == 'd' || c.character == 'i';
  c.value = c.is_signed ? ReadSignedInteger(conversion, args) : ReadUnsignedInteger(conversion, args);
  c.base = c.character == 'o' ? 8 : c.character == 'x' || c.character == 'X' ? 16 : 10;
  if (c.layout.width > kMaxField || c.layout.precision > kMaxField || LeftToTheCLibrary(c)) return false;

  Field field;
  char digit_room[sizeof(std::uintmax_t) * 3 + 1];
  WriteSignOrPrefix(c, field);
  WriteIntegerDigits(c, digit_room + sizeof digit_room, field);
  WritePrecisionZeros(c, field);
  const bool zero_pad = c.layout.zero && !c.layout.left && c.layout.precision < 0;
  Pad(field, c.layout.width, c.layout.left, zero_pad);
  return WriteField(field, buffer, piece);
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
  Field field;
  field.body = bytes;
  field.body_length = count;
  Pad(field, layout.width, layout.left, false);
  return WriteField(field, buffer, piece);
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
