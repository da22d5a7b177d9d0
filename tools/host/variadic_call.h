// QuorvinFormat and QuorvinFormatPlural called as a host calls them: a real
// variadic call, built at run time with libffi (ffi_prep_cif_var), so that
// the arguments travel as a compiler passes them to `...`.
#pragma once

#include <cstddef>

#include "host/format_arguments.h"

namespace quorvin::tool {

// QuorvinFormatV(NULL, 0, english, args): the length of the message, or -1.
int MeasureMessage(const char *english, const MessageArguments &args);

// QuorvinFormat(out, english, args...): the length of the message, or -1.
// `out` must hold the length that MeasureMessage gave and its NUL.
int FormatMessage(char *out, const char *english, const MessageArguments &args);

// QuorvinFormatPlural(out, size, english, english_plural, n, args...): the
// full length of the message, or -1 (`out` null and `size` 0 only measure).
int FormatPluralMessage(char *out, std::size_t size, const char *english, const char *english_plural,
                        unsigned long n, const MessageArguments &args);

}  // namespace quorvin::tool
