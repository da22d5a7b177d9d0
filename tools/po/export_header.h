// The header of an exported PO file: the fields that the translation file
// kept (po/comment_lines.h), in their order, with the charset and the plural
// rule of this export, and the fields that gettext's tools require added
// where it kept none.
#pragma once

#include <gettext-po.h>

#include <string>

#include "po/comment_lines.h"

namespace quorvin::tool {

struct HeaderValues {
  std::string project;   // for a file without kept fields: its name
  std::string language;  // --language, or empty
  std::string charset;
};

// Sets the header message's fields and comments. `rule` is the header's
// Plural-Forms, unless the kept field is `file_rule` (the rule block as it
// was written, or empty), which then stays.
void SetHeader(po_message_t header, const FileComments &kept, const HeaderValues &values,
               const std::string &rule, const std::string &file_rule);

}  // namespace quorvin::tool
