// Lines meant as headers that the reader takes as a comment or as text: a
// header after white space ("  :TRANSLATED:", "Hello :TRANSLATED:"), and a
// misspelled one (":ENGLISH :", ":TRANSLATE:", ":ENGLSH:", ": PLURAL:", ":CONTEXTE:"),
// whose letters are a few edits away from a header's name.
#pragma once

#include <string_view>

#include "scan/block_watch.h"
#include "support/diagnostic.h"

namespace quorvin::tool {

// The header that `line` opens, as the reader recognises them (by its first
// bytes, letters in any case), spelled ":ENGLISH:" (or ":+ENGLISH:"); empty
// for none.
std::string_view HeaderOpened(std::string_view line);

// A warning when `line` (of the editor's line `number`) is not a header but
// looks meant as one. `block` is the block it is text of (kNone: the reader
// takes it as a comment), opened at `block_line`.
void CheckHeaderLike(std::string_view line, int number, BlockKind block, int block_line, Diagnostics &out);

}  // namespace quorvin::tool
