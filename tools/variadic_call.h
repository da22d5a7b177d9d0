// QuorvinFormat called as a host calls it: a real variadic call, built at
// run time with libffi (ffi_prep_cif_var), so that the arguments travel as
// a compiler passes them to `...`.
#pragma once

#include "format_arguments.h"

namespace quorvin::tool {

// QuorvinFormatV(NULL, 0, english, args): the length of the message, or -1.
int MeasureMessage(const char *english, const MessageArguments &args);

// QuorvinFormat(out, english, args...): the length of the message, or -1.
// `out` must hold the length that MeasureMessage gave and its NUL.
int FormatMessage(char *out, const char *english, const MessageArguments &args);

}  // namespace quorvin::tool
