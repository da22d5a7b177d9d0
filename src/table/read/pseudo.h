// Pseudo-translation: the rewrites that options blocks select, applied to a
// translated text while the table is loaded.
//   accent doubling (OPT_ELBONIAN or OPT_XTDELBON): after each of ! ? A E I O
//     U a e i o u y its accented or inverted Latin-1 form, and a final '&';
//   star masking (OPT_STARS): every non-whitespace byte becomes '*', then the
//     first and the last byte become '$';
//   line-number prefix (OPT_LINENUM): the number of the line that ended the
//     translated block (counted in 64 bits, never negative), ": ", the text.
// They apply in that order, each to the result of the one before.
#pragma once

#include <cstdint>

#include "table/read/block_text.h"
#include "table/read/options.h"

namespace quorvin {

// Rewrites `text` (present) as `flags` select; `scratch` is working space.
// When memory runs short, accent doubling leaves the text unchanged and ends
// the rewriting; the line-number prefix leaves the text as it was.
void ApplyOptions(BlockText &text, BlockText &scratch, OptionFlags flags, std::uint64_t line);

}  // namespace quorvin
