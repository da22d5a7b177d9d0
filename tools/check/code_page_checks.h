// The checks of a file's code page itself: a name that iconv does not know,
// and a byte order mark that contradicts the :CHARSET: block.
#pragma once

#include "scan/scan.h"
#include "support/diagnostic.h"

namespace quorvin::tool {

void CheckCodePageName(const Scan &scan, Diagnostics &out);

}  // namespace quorvin::tool
