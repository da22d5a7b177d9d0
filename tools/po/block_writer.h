// Texts written as blocks of a translation file, so that the library's
// reader reads them back exactly: escapes for backslashes and control bytes,
// long texts broken at spaces into lines of at most 254 bytes (the reader
// joins lines with one space), a line that would start with a space starting
// with the escape \040 instead, so that no line is blank, and a line that
// would read as a header starting with \072.
//
// A text that has more than 254 bytes without a space goes in a joined block
// (a ":+" header), whose lines the reader joins with nothing between them:
// broken anywhere but inside an escape or a character of the code page.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/library.h"

namespace quorvin::tool {

// The lines of a block whose text is `text`; none for the empty text, and
// nullopt when it cannot be written (more than 254 bytes without a space).
std::optional<std::vector<std::string>> BlockLines(std::string_view text);

// The lines of a joined block whose text is `text`, in the code page `page`;
// none for the empty text.
std::vector<std::string> JoinedBlockLines(std::string_view text, const CodePage &page);

// The header that opens a joined block of the same kind: ":+TRANSLATED:"
// for ":TRANSLATED:".
std::string JoinedHeader(std::string_view header);

// The header line, the lines and the blank line that ends the block.
void WriteBlock(std::FILE *out, const char *header, const std::vector<std::string> &lines);

}  // namespace quorvin::tool
