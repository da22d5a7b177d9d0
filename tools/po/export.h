// A translation file as a PO file: its pairs as messages, with what
// import-po kept in its comment lines, for the editors, translation
// memories and merge tools of the gettext world.
#pragma once

#include <gettext-po.h>

#include <string>

#include "library/library.h"
#include "scan/scan.h"

namespace quorvin::tool {

struct ExportSettings {
  std::string charset = "CP1252";  // the code page that the header declares
  std::string language;            // the header's Language, or empty
};

// The PO file of the translation file `file`, which `scan` read and
// `table` holds loaded; reports (what is left out, a rule that gettext
// refuses) go to standard error, naming the file `path`. `left_out`: the
// translations and plural forms left out. Free it with po_file_free.
po_file_t ExportPoFile(const std::string &path, const std::string &file, const Scan &scan,
                       const TranslationTable &table, const ExportSettings &settings, int &left_out);

}  // namespace quorvin::tool
