// What a loaded table holds, as (English, translated) pairs in table order,
// so that tests can compare a whole table with the pairs they expect.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvin.h"

namespace quorvin::testing {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs TablePairs(const TranslationTable *table);

// One pair as a translation file gives it: an English block, a translated
// block, each ended by a blank line.
inline std::string PairRecord(const std::string &english, const std::string &translated) {
  return ":ENGLISH:\n" + english + "\n\n:TRANSLATED:\n" + translated + "\n\n";
}

// Loads `bytes` as a translation file; the pairs, or nullopt-like empty
// vector with `loaded` false when QuorvinCreate returned null.
Pairs LoadPairs(std::string_view bytes, bool *loaded = nullptr);

}  // namespace quorvin::testing
