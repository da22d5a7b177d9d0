/*
 * Compares the code page name that the scan found with what iconv knows and with the file's byte
 * order mark, and adds a warning for each conflict. A file without a :CHARSET: block gets no
 * finding here, even if it has the mark.
 */
#include "check/code_page_checks.h"

#include "scan/encoding_watch.h"
#include "support/charset.h"
#include "support/escape.h"

namespace quorvin::tool {

void CheckCodePageName(const Scan &scan, Diagnostics &out) {
  if (!scan.has_charset) return;
  if (!IsSingleByteCharset(scan.charset)) {
    out.push_back({scan.charset_line, Severity::kWarning,
                   "code page " + Quote(scan.charset) +
                       " is not one that iconv knows: hosts cannot convert the texts from it, and "
                       "pseudo-translation takes it for one byte a character; name it as iconv does "
                       "(UTF-8, CP1252, CP1251, SHIFT_JIS, GBK, ...)",
                   "unknown code page"});
  }
  // Tested apart from the name check above, so one file can get both warnings.
  if (scan.byte_order_mark && !SameCharset(scan.charset, "UTF-8")) {
    out.push_back({1, Severity::kWarning,
                   "the file begins with a UTF-8 byte order mark, but its :CHARSET: block (line " +
                       std::to_string(scan.charset_line) + ") names " + Quote(scan.charset) +
                       ", which holds: save the file without the mark, or name UTF-8",
                   "byte order mark"});
  }
}

}  // namespace quorvin::tool
