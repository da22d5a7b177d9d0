// Files layered as QuorvinCreateForLanguages layers a language's files,
// least specific first: for each English text, the layers that give it and
// the one whose translation the layered table holds (the most specific), so
// that a translator sees which messages of a file fall back to an earlier
// layer and which translations of an earlier layer a later one shadows.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "scan/scan.h"
#include "support/diagnostic.h"

namespace quorvin::tool {

struct Layer {
  std::string name;  // the file, as findings name it
  const Scan *scan;
};

// One layer's pair of an English text: the last one of the file, which a
// lookup in that file alone returns.
struct LayerPair {
  std::size_t layer;
  std::size_t pair;  // in the layer's scan
};

// For each English text, the layers that give it, least specific first; the
// last one is the layered table's.
using LayerMap = std::map<std::string, std::vector<LayerPair>>;

LayerMap MapLayers(std::span<const Layer> layers);

// The findings, into findings[i] for layers[i]: a note where a pair shadows
// an earlier layer's translation, a warning instead where that pair's
// blocks are all empty (the table then shows the English text, not the
// earlier translation), a note at each message that falls back to an
// earlier layer, and a warning in a layer whose messages fall back in
// another code page than its own (the table's is that of the most specific
// layer that names one).
void CheckLayers(std::span<const Layer> layers, const LayerMap &map, std::span<Diagnostics> findings);

// "layers fr.txt < fr-CA.txt: 14 messages, 5 from fr-CA.txt, 9 falling back
// to fr.txt, 2 translations shadowed".
std::string LayerSummary(std::span<const Layer> layers, const LayerMap &map);

}  // namespace quorvin::tool
