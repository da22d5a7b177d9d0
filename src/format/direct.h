// The argument texts of a message formatted by the library itself, without
// the C library's vsnprintf, for the conversions that most messages use:
// the integer conversions (d i o u x X, with any size prefix, flags, width
// and precision), c of an int and s of a narrow string (with the '-' flag,
// width and precision). Each argument text is byte for byte what the C
// library writes for the same conversion, so a message formatted this way
// is the message that the combined format gives (format.h).
//
// Whatever else a message holds (a floating, pointer, wide or %n
// conversion, a shown argument of another kind), and whatever an argument
// turns out to be that the combined format treats in its own way (a null
// string, a byte 0x7F or NUL in an argument text, argument texts longer
// than the working buffer), the call gives up before anything is written
// and the caller formats the message with the combined format instead,
// from a fresh copy of the arguments. A number that the message does not
// show is only read (format.h): its value needs no formatting either way.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "format/parse.h"
#include "format/piece.h"

namespace quorvin {

// The caller's arguments, read in turn. A va_list is handed on by reference
// inside this record, since a va_list passed by value does not advance in
// the caller on every ABI.
struct ArgumentList {
  va_list list;
};

// Where the argument texts are written.
struct DirectBuffer {
  char bytes[512];
  std::size_t used = 0;
};

// Reads the arguments that `own` (the caller's English text) describes and
// sets pieces[slot] for each slot of `shown`, which fits `own` (compat.h):
// each in `buffer`, or the caller's own string when it is shown unchanged.
// False when the message needs the combined format (above); the arguments
// are then partly read and `buffer` and `pieces` hold nothing of use.
bool FormatDirectly(const ParsedText &own, const ParsedText &shown, ArgumentList &args, DirectBuffer &buffer,
                    Piece *pieces);

}  // namespace quorvin
