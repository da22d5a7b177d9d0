// A PO file written by libgettextpo to a stream of the tool's own.
//
// libgettextpo writes to a file that it names and opens itself, and does
// not report a failed write. It writes here into a pipe instead, which
// never fails while it is read, and the bytes are copied to `out`, whose
// own checks (support/output_file.h) then see every failure.
#pragma once

#include <gettext-po.h>

#include <cstdio>

#include "po/libgettextpo.h"

namespace quorvin::tool {

// False when libgettextpo reported an error (in `problems`) or the pipe
// could not be made (errno set).
bool WritePoFile(po_file_t po, std::FILE *out, PoProblems &problems);

}  // namespace quorvin::tool
