// Findings about the pairs of a file: English texts given more than once,
// and messages that QuorvinFormat cannot use as the file gives them.
#pragma once

#include <vector>

#include "diagnostic.h"
#include "quorvin.h"
#include "scan.h"

namespace quorvin::tool {

// For each English text, the index in `pairs` of the pair that lookups in
// `table` (the same file, loaded by QuorvinCreate) return; one entry per
// English text, in the order of the file.
std::vector<std::size_t> WinningPairs(const std::vector<ScannedPair> &pairs,
                                      const TranslationTable &table);

// A warning for each pair that a later pair of the same English text
// overrides, naming the one that wins.
void CheckDuplicates(const std::vector<ScannedPair> &pairs, const std::vector<std::size_t> &winners,
                     Diagnostics &out);

// The English text and the translation of each pair, as QuorvinFormat sees
// them.
void CheckMessages(const std::vector<ScannedPair> &pairs, Diagnostics &out);

}  // namespace quorvin::tool
