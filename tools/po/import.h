// A translation file from a PO or POT file: a :CHARSET: block that names
// its code page, each message as an English block and its translated and
// plural blocks (joined blocks for a message with a text that lines broken
// at spaces cannot hold), what the PO file carries besides its texts as
// comment lines (po/comment_lines.h), and reports that name the text, line
// and column of what does not convert to the code page or does not read
// back from it as it was.
#pragma once

#include <gettext-po.h>

#include <cstdio>
#include <string>

#include "support/charset.h"

namespace quorvin::tool {

struct ImportSettings {
  std::string path;          // the PO file, as reports name it
  std::string file;          // the PO file, to find the lines of reports in ("-": none)
  bool utf8 = false;         // its charset is UTF-8: columns count characters
  std::string charset;       // the code page of the translation file
  std::string title_source;  // what the first line says the file is written from
  // The translation file being written, whose lines export-po gave as
  // references: they are not kept, as the next export gives fresh ones.
  std::string own_file;
  std::string options;  // the keywords of an options block at the top, or empty
  bool transliterate = false;
};

// Writes the translation file of `po` to `out`, its texts converted by
// `convert`, and checked by `read_back` (the same conversion without
// transliteration, and back): kExitOk, kExitFindings when something was
// left out (reported on standard error), kExitTrouble on a usage error.
int WriteTranslationFile(po_file_t po, const CharsetConversion &convert, const ReadBack &read_back,
                         const ImportSettings &settings, std::FILE *out);

// An error message when a word of `words` is no options keyword; empty
// when every word is one.
std::string CheckOptionWords(const std::string &words);

}  // namespace quorvin::tool
