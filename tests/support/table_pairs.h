// What a loaded table holds, as (English, translated) pairs in table order,
// so that tests can compare a whole table with the pairs they expect.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "quorvin.h"

namespace quorvin::testing {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs TablePairs(const TranslationTable *table);

// Loads `bytes` as a translation file; the pairs, or nullopt-like empty
// vector with `loaded` false when QuorvinCreate returned null.
Pairs LoadPairs(std::string_view bytes, bool *loaded = nullptr);

}  // namespace quorvin::testing
