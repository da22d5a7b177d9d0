// Findings about the pairs of a file: English texts given more than once,
// and messages that QuorvinFormat cannot use as the file gives them.
#pragma once

#include <vector>

#include "quorvin.h"
#include "scan/scan.h"
#include "support/diagnostic.h"

namespace quorvin::tool {

// The pairs that lookups in a table of the file return.
struct Winners {
  std::vector<std::size_t> pairs;      // one index in the pairs per English text, in file order
  std::vector<std::size_t> winner_of;  // for each pair, the winner of its English text
};

// The winners when `table` is the same file loaded by QuorvinCreate.
Winners WinningPairs(const std::vector<ScannedPair> &pairs, const TranslationTable &table);

// A warning for each pair that a later pair of the same English text
// overrides, naming the one that wins.
void CheckDuplicates(const std::vector<ScannedPair> &pairs, const Winners &winners, Diagnostics &out);

// The English text and the translation of each pair, as QuorvinFormat sees
// them.
void CheckMessages(const std::vector<ScannedPair> &pairs, Diagnostics &out);

}  // namespace quorvin::tool
