// Pseudo-translation: the rewrites that options blocks select, applied to a
// translated text while the table is loaded, in the file's code page.
//   accent doubling (OPT_ELBONIAN or OPT_XTDELBON): after each of ! ? A E I O
//     U a e i o u y its accented or inverted Latin-1 form, and a final '&';
//   star masking (OPT_STARS): every non-whitespace byte becomes '*', then the
//     first and the last byte become '$';
//   line-number prefix (OPT_LINENUM): the number of the line that ended the
//     translated block (counted in 64 bits, never negative), ": ", the text.
// They apply in that order, each to the result of the one before.
//
// The code page decides what a character is and how an inserted one is
// written, so that a rewrite never breaks a character:
//   single-byte  as above: the Latin-1 byte, every byte masked;
//   UTF-8        the inserted form as its UTF-8 sequence (a umlaut is C3 A4),
//                every character masked by one '*';
//   double-byte  a lead byte and its trail byte are kept as they are, even
//                where the trail byte is a vowel letter; a single-byte
//                character of the table is followed by itself (the page
//                has no Latin-1 forms, and those bytes are lead bytes
//                there); every byte masked, so that a full-width character
//                keeps its two columns.
// The line-number prefix is ASCII in every code page.
#pragma once

#include <cstdint>

#include "table/read/block_text.h"
#include "table/read/code_page.h"
#include "table/read/options.h"

namespace quorvin {

// Rewrites `text` (present) as `flags` select, in the code page `page`;
// `scratch` is working space. When memory runs short, accent doubling leaves
// the text unchanged and ends the rewriting; the line-number prefix leaves
// the text as it was.
void ApplyOptions(BlockText &text, BlockText &scratch, OptionFlags flags, std::uint64_t line,
                  const CodePage &page);

}  // namespace quorvin
