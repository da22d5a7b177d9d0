#include "check/layer_checks.h"

namespace quorvin::tool {
namespace {

// "fr-CA.txt lacks it", "zh-Hant.txt and zh-Hant-TW.txt lack it".
std::string LaterLayersLackIt(std::span<const Layer> layers, std::size_t after) {
  std::string names;
  const std::size_t count = layers.size() - after - 1;
  for (std::size_t i = after + 1; i < layers.size(); ++i) {
    if (i > after + 1) names += i + 1 == layers.size() ? " and " : ", ";
    names += layers[i].name;
  }
  return names + (count == 1 ? " lacks it" : " lack it");
}

std::string Place(std::span<const Layer> layers, const LayerPair &at) {
  return layers[at.layer].name + ":" + std::to_string(layers[at.layer].scan->pairs[at.pair].english_line);
}

}  // namespace

LayerMap MapLayers(std::span<const Layer> layers) {
  LayerMap map;
  for (std::size_t layer = 0; layer < layers.size(); ++layer) {
    const std::vector<ScannedPair> &pairs = layers[layer].scan->pairs;
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
      std::vector<LayerPair> &givers = map[pairs[pair].english];
      if (!givers.empty() && givers.back().layer == layer) {
        givers.back().pair = pair;  // a later pair of the same file wins
      } else {
        givers.push_back({layer, pair});
      }
    }
  }
  return map;
}

void CheckLayers(std::span<const Layer> layers, const LayerMap &map, std::span<Diagnostics> findings) {
  for (const auto &[english, givers] : map) {
    for (std::size_t k = 1; k < givers.size(); ++k) {
      const ScannedPair &pair = layers[givers[k].layer].scan->pairs[givers[k].pair];
      const ScannedPair &below = layers[givers[k - 1].layer].scan->pairs[givers[k - 1].pair];
      Diagnostics &out = findings[givers[k].layer];
      if (pair.untranslated && !below.untranslated) {
        out.push_back({pair.translated_line, Severity::kWarning,
                       "the empty blocks of " + QuotedMessage(pair) + " shadow its translation in " +
                           Place(layers, givers[k - 1]) +
                           ": the layered table shows the English text; leave the message out of this file "
                           "to fall back to that translation",
                       "empty blocks shadow"});
      } else {
        out.push_back({pair.english_line, Severity::kNote,
                       QuotedMessage(pair) + " shadows its translation in " + Place(layers, givers[k - 1]),
                       "shadows"});
      }
    }
    const LayerPair &source = givers.back();
    if (source.layer + 1 < layers.size()) {
      findings[source.layer].push_back(
          {layers[source.layer].scan->pairs[source.pair].english_line, Severity::kNote,
           QuotedMessage(layers[source.layer].scan->pairs[source.pair]) +
               " falls back to this translation: " + LaterLayersLackIt(layers, source.layer),
           "falls back"});
    }
  }
}

std::string LayerSummary(std::span<const Layer> layers, const LayerMap &map) {
  std::vector<std::size_t> given(layers.size(), 0);
  std::size_t shadowed = 0;
  for (const auto &[english, givers] : map) {
    ++given[givers.back().layer];
    shadowed += givers.size() - 1;
  }
  std::string summary = "layers";
  for (std::size_t i = 0; i < layers.size(); ++i) summary += (i ? " < " : " ") + layers[i].name;
  summary += ": " + std::to_string(map.size()) + (map.size() == 1 ? " message" : " messages");
  for (std::size_t i = layers.size(); i-- > 0;) {
    summary += ", " + std::to_string(given[i]) + (i + 1 == layers.size() ? " from " : " falling back to ") +
               layers[i].name;
  }
  return summary + ", " + std::to_string(shadowed) +
         (shadowed == 1 ? " translation shadowed" : " translations shadowed");
}

}  // namespace quorvin::tool
