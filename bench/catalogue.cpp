/*
 * Loads a benchmark catalogue from the text files of one directory into parallel vectors, in which
 * one index means one pair. Each file goes through the same path: lines are split at tabs, the
 * fields unescaped, the column count checked and the row handed to a callback. The two public
 * loaders share that work and then add the label, file and domain that differ between generated
 * and converted catalogues. Bad input ends the process with status 2, so callers need not test for
 * a partly loaded catalogue.
 */
#include "catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quorvin::bench {
namespace {

// A field of a .tsv file, its escapes (backslash and \\, t, n or r) undone.
std::string Unescaped(const std::string &field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash that ends the field has nothing to escape and is kept as it is.
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    // Consumes the character after the backslash too, so two backslashes followed by n give one
    // backslash and the letter n, not a newline.
    switch (field[++i]) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: out += field[i];
    }
  }
  return out;
}

std::vector<std::string> Fields(const std::string &line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  // Splits before unescaping, so an escaped tab stays inside its field. `getline` yields no field
  // after a final tab: "a", tab gives one field, and an empty line gives none, which `ReadRows`
  // then rejects by its count.
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(Unescaped(field));
  return fields;
}

[[noreturn]] void Fail(const std::string &what) {
  std::fprintf(stderr, "quorvin_bench: %s\n", what.c_str());
  std::exit(2);
}

// `row` gets the fields by non-const reference and may move out of them, as they are built afresh
// for each line.
template <class Row> void ReadRows(const std::string &path, std::size_t columns, Row row) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path + " (run bench/prepare_data.sh)");
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields = Fields(line);
    if (fields.size() != columns) Fail("malformed line in " + path + ": " + line);
    row(fields);
  }
}

// The pointers hold only while `texts` neither grows nor has its strings changed.
std::vector<const char *> Pointers(const std::vector<std::string> &texts) {
  std::vector<const char *> out;
  out.reserve(texts.size());
  for (const std::string &t : texts) out.push_back(t.c_str());
  return out;
}

}  // namespace

std::size_t Catalogue::TextBytes() const {
  std::size_t n = 0;
  // The 2 counts both terminators: "Hi" with "Salut" adds 2 + 5 + 2 = 9.
  for (std::size_t i = 0; i < english.size(); ++i) n += english[i].size() + translated[i].size() + 2;
  return n;
}

std::string CatalogueFile(const std::string &data_dir, std::size_t n) {
  return data_dir + "/" + std::to_string(n) + "/catalogue.txt";
}

std::string RealCatalogueFile(const std::string &data_dir, const std::string &name) {
  return data_dir + "/real/" + name + "/catalogue.txt";
}

std::string CatalogueDomain(std::size_t n) { return "quorvin-bench-" + std::to_string(n); }

namespace {

// The catalogue in `dir`; with `n` not 0, it must hold n pairs.
Catalogue Load(const std::string &dir, std::size_t n) {
  Catalogue c;
  ReadRows(dir + "/pairs.tsv", 4, [&](std::vector<std::string> &f) {
    c.english.push_back(std::move(f[0]));
    c.translated.push_back(std::move(f[1]));
    c.english_gettext.push_back(std::move(f[2]));
    c.translated_gettext.push_back(std::move(f[3]));
  });
  ReadRows(dir + "/order.txt", 1, [&](std::vector<std::string> &f) {
    // The index counts from 0: with 3 pairs, 2 names the last one and 3 is refused below.
    std::size_t i = std::stoul(f[0]);
    if (i >= c.english.size()) Fail("bad line number in " + dir + "/order.txt: " + f[0]);
    c.hit_pair.push_back(i);
    c.hits.push_back(c.english[i]);
    c.hits_gettext.push_back(c.english_gettext[i]);
  });
  ReadRows(dir + "/misses.tsv", 2, [&](std::vector<std::string> &f) {
    c.missing.push_back(std::move(f[0]));
    c.missing_gettext.push_back(std::move(f[1]));
  });
  // An `n` of 0 skips the comparison with the expected size, but an empty catalogue is refused
  // either way, so `hit_keys` has at least one entry. Missing texts may be absent.
  if ((n && c.english.size() != n) || c.hits.size() != c.english.size() || c.english.empty()) {
    Fail(dir + "/pairs.tsv or order.txt does not hold " + std::to_string(n ? n : c.english.size()) +
         " lines");
  }
  c.size = c.english.size();
  // Must follow all the reading, since a vector that grows moves its strings. Moving the finished
  // catalogue keeps these pointers good, because the vectors hand over their buffers; a copy's
  // pointers would still lead into the source.
  c.hit_keys = Pointers(c.hits);
  c.hit_keys_gettext = Pointers(c.hits_gettext);
  c.miss_keys = Pointers(c.missing);
  c.miss_keys_gettext = Pointers(c.missing_gettext);
  return c;
}

}  // namespace

Catalogue LoadCatalogue(const std::string &data_dir, std::size_t n) {
  Catalogue c = Load(data_dir + "/" + std::to_string(n), n);
  c.label = std::to_string(n);
  c.quorvin_file = CatalogueFile(data_dir, n);
  c.domain = CatalogueDomain(n);
  return c;
}

Catalogue LoadRealCatalogue(const std::string &data_dir, const std::string &name) {
  Catalogue c = Load(data_dir + "/real/" + name, 0);
  c.label = name;
  c.quorvin_file = RealCatalogueFile(data_dir, name);
  c.domain = "quorvin-real-" + name;
  return c;
}

std::size_t FileSize(const std::string &path) {
  std::FILE *f = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened gives 0, just like an empty one. `RegisterHostileLoads` relies on
  // this to skip shapes that are not there.
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fclose(f);
  return size < 0 ? 0 : static_cast<std::size_t>(size);
}

}  // namespace quorvin::bench
