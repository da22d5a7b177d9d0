// The charset of an exported PO file. A file that names its code page (or
// is given one with --charset) is exported in it, under the name that
// gettext's tools call portable (GBK for CP936); a code page that has no
// such name (CP1258) is exported as UTF-8, its texts converted. A file
// that names none was most likely written in CP1252 or in its language's
// code page, whose bytes look alike: it is exported as CP1252 only when
// nothing speaks against it (its Language, or bytes that CP1252 would
// mislabel), rather than under a label that would make every later tool
// turn its texts into others.
#pragma once

#include <gettext-po.h>

#include <optional>
#include <string>

#include "host/file_code_page.h"
#include "scan/scan.h"

namespace quorvin::tool {

struct PoCharset {
  std::string file_code_page;  // what the texts of the translation file are in
  std::string declared;        // what the PO header declares
  bool converted = false;      // the texts are converted to it
};

// The charset for a PO file of the file that `scan` read, in `page`, whose
// language is `language` (empty: unknown); nullopt with `why` set when the
// file names no code page and CP1252 is unlikely.
std::optional<PoCharset> ChoosePoCharset(const FileCodePage &page, const Scan &scan,
                                         const std::string &language, std::string &why);

// Converts every text of every message of `po` (texts, comments, previous
// texts, the header) from `from` to `to`.
void ConvertPoTexts(po_file_t po, const std::string &to, const std::string &from);

}  // namespace quorvin::tool
