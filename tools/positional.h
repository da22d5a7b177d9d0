// Positional specifiers in the POSIX form that gettext's tools know
// (%1$s for %1:s), for the texts that convert to it and back byte for byte.
#pragma once

#include <optional>
#include <string>

namespace quorvin::tool {

// The text with each "%N:" written "%N$", or nullopt when it does not
// convert both ways: it must parse, use its numbers consecutively from 1,
// spell each number plainly right before its colon, and use no star and no
// Windows size prefix (I32, I64).
std::optional<std::string> ToPosix(const std::string &text);

// Each "%N$" written "%N:", where N has no leading zero; "%%" and every
// other byte unchanged.
std::string FromPosix(const std::string &text);

}  // namespace quorvin::tool
