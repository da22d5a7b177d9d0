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

// Everything a table answers, as text: its code page, each entry with its form byte, every
// form, and the form that the plural functions give for n from 0 to 120;
// two tables with the same contents answer every call alike. "(none)" for
// null.
std::string TableContents(const TranslationTable *table);

// One pair as a translation file gives it: an English block, a translated
// block, each ended by a blank line.
inline std::string PairRecord(const std::string &english, const std::string &translated) {
  return ":ENGLISH:\n" + english + "\n\n:TRANSLATED:\n" + translated + "\n\n";
}

// The contents of the table that QuorvinCreateFromMemory makes of `bytes`,
// from a copy that holds them alone (no terminator after them), released
// before the table is read: the table keeps nothing of the caller's.
std::string MemoryTableContents(std::string_view bytes);

// Loads `bytes` as a translation file; the pairs, or nullopt-like empty
// vector with `loaded` false when QuorvinCreate returned null.
Pairs LoadPairs(std::string_view bytes, bool *loaded = nullptr);

}  // namespace quorvin::testing
