/*
 * Settles the code page name and records separately whether the file and the option name one, so
 * both can be true.
 */
#include "host/file_code_page.h"

namespace quorvin::tool {

FileCodePage CodePageOf(const CommandLine &line, const TranslationTable &table) {
  FileCodePage page;
  const char *declared = QuorvinCharset(&table);
  page.declared = declared != nullptr;
  page.given = line.Has("charset");
  page.name = page.given ? line.Value("charset", "") : declared ? declared : "CP1252";
  return page;
}

}  // namespace quorvin::tool
