#include "check/size_checks.h"

#include <algorithm>
#include <string>

namespace quorvin::tool {

void CheckTableSize(const std::vector<ScannedPair> &pairs, Diagnostics &out, std::size_t limit) {
  // As QuorvinCreate stores them: a pair that does not fit is left out, and
  // a later, smaller one may still fit.
  std::size_t used = kMaxTableTextBytes - std::max(limit, kTableTextPadding);
  std::size_t left_out = 0;
  const ScannedPair *first = nullptr;
  for (const ScannedPair &pair : pairs) {
    std::size_t forms_bytes = pair.translated.size() + 1;
    for (const std::string &form : pair.plural_forms) forms_bytes += form.size() + 1;
    const std::size_t bytes = PairTextBytes(pair.english.size(), forms_bytes);
    if (FitsTableText(used, bytes)) {
      used += bytes;
    } else if (left_out++ == 0) {
      first = &pair;
    }
  }
  if (!first) return;
  out.push_back(
      {first->translated_line, Severity::kError,
       "the table's texts reach its limit of " + std::to_string(limit) +
           " bytes here: QuorvinCreate leaves out this pair" +
           (left_out > 1 ? " and " + std::to_string(left_out - 1) + " more after it" : std::string()),
       "table full"});
}

}  // namespace quorvin::tool
