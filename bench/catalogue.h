// One catalogue of the benchmark, generated (generate_catalogue.py) or
// converted from an installed gettext catalogue (convert_catalogue.py): its
// files and the texts that the lookups ask for, in both spellings of the
// positional specifiers (%1:s for quorvin, %1$s for gettext).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvin::bench {

struct Catalogue {
  std::size_t size = 0;      // the pairs of the file
  std::string label;         // in benchmark names: N for a generated one, NAME for a converted one
  std::string quorvin_file;  // the quorvin translation file
  std::string domain;        // the gettext domain of the compiled .mo

  // The pairs, in the file's order.
  std::vector<std::string> english, translated, english_gettext, translated_gettext;

  // What the lookups ask for: copies of the English texts in a shuffled order
  // (held apart from the pairs, as a program's own texts are apart from any
  // table built from a file), with the index of each one's pair; and English
  // texts that the file lacks.
  std::vector<std::string> hits, hits_gettext;
  std::vector<std::size_t> hit_pair;
  std::vector<std::string> missing, missing_gettext;

  // Pointers into the lookup texts above, which never move once loaded.
  std::vector<const char *> hit_keys, hit_keys_gettext, miss_keys, miss_keys_gettext;

  std::size_t TextBytes() const;  // English and translated, with terminators
};

// Reads DIR/N/pairs.tsv, order.txt and misses.tsv; exits with a message when
// they are missing or malformed.
Catalogue LoadCatalogue(const std::string &data_dir, std::size_t n);
// The same for the converted catalogue NAME, in DIR/real/NAME.
Catalogue LoadRealCatalogue(const std::string &data_dir, const std::string &name);

// The quorvin translation file of the catalogue of N pairs in DIR.
std::string CatalogueFile(const std::string &data_dir, std::size_t n);
std::string RealCatalogueFile(const std::string &data_dir, const std::string &name);
// The gettext domain of the catalogue of N pairs (its .mo and .qm are named after it).
std::string CatalogueDomain(std::size_t n);

std::size_t FileSize(const std::string &path);

}  // namespace quorvin::bench
