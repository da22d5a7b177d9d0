// Positional specifiers in the POSIX form that gettext's tools know (%1$s
// for %1:s), as PO files written by earlier versions of export-po hold them
// in their c-format messages; export-po now writes the texts as they are.
#pragma once

#include <string>

namespace quorvin::tool {

// Each "%N$" written "%N:", where N has no leading zero; "%%" and every
// other byte unchanged.
std::string FromPosix(const std::string &text);

}  // namespace quorvin::tool
