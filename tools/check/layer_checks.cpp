/*
 * Works out whose translation holds for each English text when language files are stacked, and
 * reports where files hide or stand in for one another. MapLayers comes first; CheckLayers and
 * LayerSummary index the layers with the positions stored in its map, so they need the same layers
 * in the same order. CheckLayers walks the map once, files each finding under the layer it
 * concerns and counts the non-ASCII messages that fall back. CheckCodePages then turns those
 * counts into warnings.
 */
#include "check/layer_checks.h"

#include <algorithm>
#include <cctype>

namespace quorvin::tool {
namespace {

// "fr-CA.txt lacks it", "zh-Hant.txt and zh-Hant-TW.txt lack it".
std::string LaterLayersLackIt(std::span<const Layer> layers, std::size_t after) {
  std::string names;
  // At least one layer must follow `after`; the caller checks this. With four layers and `after`
  // 0, count is 3 and the names read "b, c and d lack it".
  const std::size_t count = layers.size() - after - 1;
  for (std::size_t i = after + 1; i < layers.size(); ++i) {
    if (i > after + 1) names += i + 1 == layers.size() ? " and " : ", ";
    names += layers[i].name;
  }
  return names + (count == 1 ? " lacks it" : " lack it");
}

// The code page that a file names, as QuorvinCharset gives it; empty for
// none.
std::string NamedCodePage(const Scan &scan) {
  // A :CHARSET: block outranks the byte order mark, so a marked file that names CP1252 counts as
  // CP1252.
  if (scan.has_charset) return scan.charset;
  return scan.byte_order_mark ? "UTF-8" : "";
}

bool SameCodePage(const std::string &a, const std::string &b) {
  // The sizes are compared first because this form of std::equal would read past the end of a
  // shorter b. The casts matter too: std::tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Whether a translation of the pair holds a byte that code pages differ on.
bool HasNonAscii(const ScannedPair &pair) {
  auto non_ascii = [](const std::string &text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  };
  return non_ascii(pair.translated) ||
         std::any_of(pair.plural_forms.begin(), pair.plural_forms.end(), non_ascii);
}

// A warning in each file with messages beyond ASCII that fall back to it in
// a code page that is not its own: the layered table takes the code page of
// the most specific file that names one.
void CheckCodePages(std::span<const Layer> layers, const std::vector<std::size_t> &falling_back,
                    std::span<Diagnostics> findings) {
  std::string table_page;
  // One past the last layer stands for "no file names a code page".
  std::size_t named_by = layers.size();
  for (std::size_t i = 0; i < layers.size(); ++i) {
    // There is no break: each later layer that names a code page overwrites the earlier one, which
    // leaves the most specific.
    if (const std::string page = NamedCodePage(*layers[i].scan); !page.empty()) {
      table_page = page;
      named_by = i;
    }
  }
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string own = NamedCodePage(*layers[i].scan);
    // Two empty names compare equal, so nothing is reported when neither this file nor any other
    // names a code page.
    if (falling_back[i] == 0 || SameCodePage(own, table_page)) continue;
    const std::string table_says =
        named_by < layers.size() ? table_page + ", the code page that " + layers[named_by].name + " names"
                                 : "the application's code page, as no file names one";
    findings[i].push_back(
        {layers[i].scan->charset_line ? layers[i].scan->charset_line : 1, Severity::kWarning,
         "the " + std::to_string(falling_back[i]) +
             (falling_back[i] == 1 ? " message beyond ASCII that falls back to this file is read in "
                                   : " messages beyond ASCII that fall back to this file are read in ") +
             table_says + ", but this file is in " +
             (own.empty() ? "the application's code page (it names none)" : own),
         "code page of the layers"});
  }
}

std::string Place(std::span<const Layer> layers, const LayerPair &at) {
  return layers[at.layer].name + ":" + std::to_string(layers[at.layer].scan->pairs[at.pair].english_line);
}

}  // namespace

// Layers are visited in order, so a list's last entry is the only one that can belong to the
// current layer. If layer 0 gives a text at pairs 2 and 7 and layer 1 at pair 1, the list goes
// from {0,2} to {0,7}, then gains {1,1}.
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

// `findings` must have a slot for each layer. Of three layers, if the first two give a text, the
// second gets a note that it shadows the first and another that the third falls back to it.
void CheckLayers(std::span<const Layer> layers, const LayerMap &map, std::span<Diagnostics> findings) {
  std::vector<std::size_t> falling_back(layers.size(), 0);
  for (const auto &[english, givers] : map) {
    // Each giver is compared only with the one just below it, so a text in three layers yields two
    // findings. The first giver has nothing to shadow.
    for (std::size_t k = 1; k < givers.size(); ++k) {
      const ScannedPair &pair = layers[givers[k].layer].scan->pairs[givers[k].pair];
      const ScannedPair &below = layers[givers[k - 1].layer].scan->pairs[givers[k - 1].pair];
      Diagnostics &out = findings[givers[k].layer];
      // If both are untranslated, the empty blocks hide nothing and the plain note is enough.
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
    // A text that the last layer gives does not fall back, so only earlier sources go on.
    if (source.layer + 1 < layers.size()) {
      if (HasNonAscii(layers[source.layer].scan->pairs[source.pair])) ++falling_back[source.layer];
      findings[source.layer].push_back(
          {layers[source.layer].scan->pairs[source.pair].english_line, Severity::kNote,
           QuotedMessage(layers[source.layer].scan->pairs[source.pair]) +
               " falls back to this translation: " + LaterLayersLackIt(layers, source.layer),
           "falls back"});
    }
  }
  // Has to wait for the loop to end, as the warnings state the full count for each layer.
  CheckCodePages(layers, falling_back, findings);
}

std::string LayerSummary(std::span<const Layer> layers, const LayerMap &map) {
  std::vector<std::size_t> given(layers.size(), 0);
  std::size_t shadowed = 0;
  for (const auto &[english, givers] : map) {
    // Each text counts once, for the layer that wins it, so the counts add up to map.size(). A
    // text with three givers adds 2 to the shadowed ones.
    ++given[givers.back().layer];
    shadowed += givers.size() - 1;
  }
  std::string summary = "layers";
  for (std::size_t i = 0; i < layers.size(); ++i) summary += (i ? " < " : " ") + layers[i].name;
  summary += ": " + std::to_string(map.size()) + (map.size() == 1 ? " message" : " messages");
  // Runs from the most specific layer down; the decrement inside the test lets the unsigned index
  // reach 0 without wrapping.
  for (std::size_t i = layers.size(); i-- > 0;) {
    summary += ", " + std::to_string(given[i]) + (i + 1 == layers.size() ? " from " : " falling back to ") +
               layers[i].name;
  }
  return summary + ", " + std::to_string(shadowed) +
         (shadowed == 1 ? " translation shadowed" : " translations shadowed");
}

}  // namespace quorvin::tool
