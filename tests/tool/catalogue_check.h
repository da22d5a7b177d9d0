// What the checks of the installed catalogues against the C library share:
// the messages of a .mo file, with their contexts and plural forms; each
// catalogue converted into a translation file as a translator converts it
// (msgunfmt, then quorvin import-po --charset UTF-8), a few at a time, in a
// work directory where the C library finds the original as the domain
// c<i> of the made-up language "xx"; the tables loaded from the converted
// files; what import-po left out; the numbers that plural messages are
// compared at; and texts shown with C escapes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "quorvin.h"

namespace quorvin::testing {

struct MoMessage {
  std::optional<std::string> context;  // as the .mo file holds them, before the 0x04 of its key
  std::string msgid;
  std::optional<std::string> msgid_plural;

  // The key that the C library and the table look the message up by.
  std::string Key() const { return context ? *context + '\x04' + msgid : msgid; }
};

struct Catalogue {
  std::filesystem::path path;
  std::string language, domain;
  std::optional<std::string> plural_forms;  // the header's value
  bool rule_parses = true;                  // it has none, or one that parses
  std::string charset;                      // of its texts, from the header's Content-Type
  std::uint32_t nplurals = 2;               // as quorvin reads the rule (the default without one)
  std::vector<MoMessage> messages;          // in the file's order, the header left out
  std::size_t file_messages = 0;            // all of the file's, though a check keeps fewer
};

// The catalogue at `path` (LOCALE_ROOT/LANG/LC_MESSAGES/DOMAIN.mo); nullopt
// when it is no .mo file. A rule that does not parse counts as the default,
// nplurals=2, as both the C library and quorvin take it.
std::optional<Catalogue> ReadCatalogue(const std::filesystem::path &path);

// Every catalogue installed under `locale_root` that `keep` keeps.
template <class Keep>
std::vector<Catalogue> ReadInstalledCatalogues(const std::filesystem::path &locale_root, Keep keep) {
  std::vector<Catalogue> installed;
  std::error_code error;
  for (const auto &language : std::filesystem::directory_iterator(locale_root, error)) {
    const std::filesystem::path messages = language.path() / "LC_MESSAGES";
    if (!std::filesystem::is_directory(messages, error)) continue;
    for (const auto &file : std::filesystem::directory_iterator(messages, error)) {
      if (file.path().extension() != ".mo") continue;
      std::optional<Catalogue> c = ReadCatalogue(file.path());
      if (c && keep(*c)) installed.push_back(std::move(*c));
    }
  }
  return installed;
}

// `text` from `charset` to UTF-8; nullopt when it does not convert.
std::optional<std::string> ToUtf8(const std::string &text, const std::string &charset);

// The text between double quotes, with C escapes for control bytes.
std::string Shown(const char *text);

// Where catalogue `i` lies in the work directory: as domain c<i> of the
// language xx, and its conversion's files in po/.
struct WorkFiles {
  std::filesystem::path root, mo_dir, po_dir;
  explicit WorkFiles(const std::filesystem::path &work)
      : root(work), mo_dir(work / "xx" / "LC_MESSAGES"), po_dir(work / "po") {}
  static std::string Domain(std::size_t i) { return "c" + std::to_string(i); }
  std::filesystem::path Mo(std::size_t i) const { return mo_dir / (Domain(i) + ".mo"); }
  std::filesystem::path Converted(std::size_t i, const char *extension) const {
    return po_dir / (Domain(i) + extension);
  }
};

// Copies each catalogue into the work directory and converts it into a
// translation file (Converted(i, ".txt"), import-po's reports in ".err"),
// four at a time; false when one fails.
bool ConvertAll(const std::vector<Catalogue> &catalogues, const WorkFiles &files, const std::string &msgunfmt,
                const std::string &quorvin);

// Loads each translation file and binds each catalogue's domain; false when
// a file does not load (the tables loaded so far are in `tables`).
bool LoadTables(std::size_t count, const WorkFiles &files, std::vector<TranslationTable *> &tables);

// What import-po reported leaving out of catalogue `i`: the messages whose
// texts cannot be written (more than 254 bytes without a space), and the
// reports of anything else left out.
struct LeftOut {
  std::size_t long_texts = 0;
  std::vector<std::string> other;
};
LeftOut ReadLeftOut(std::size_t i, const WorkFiles &files);

// The messages of catalogue `i` that its table does not hold (by index),
// each named on standard output; false (with the reason on standard error)
// unless they are exactly the messages that import-po reported leaving out
// for their long texts (among them, when the check keeps only some of the
// file's messages) and it reported nothing else left out.
bool AccountForLeftOut(std::size_t i, const Catalogue &c, const TranslationTable *table,
                       const WorkFiles &files, std::vector<std::size_t> &left_out);

// Converts the catalogues and loads their tables (the first time taken
// into `converting`), then calls compare(i, table) for each catalogue (the
// second into `comparing`, in seconds); false when a conversion or a load
// fails.
template <class Compare>
bool ConvertAndCompare(const std::vector<Catalogue> &catalogues, const WorkFiles &files,
                       const std::string &msgunfmt, const std::string &quorvin, Compare compare,
                       double &converting, double &comparing) {
  const auto started = std::chrono::steady_clock::now();
  if (!ConvertAll(catalogues, files, msgunfmt, quorvin)) return false;
  std::vector<TranslationTable *> tables;
  const bool loaded = LoadTables(catalogues.size(), files, tables);
  const auto converted = std::chrono::steady_clock::now();
  if (loaded) {
    for (std::size_t i = 0; i < catalogues.size(); ++i) compare(i, tables[i]);
  }
  for (TranslationTable *table : tables) QuorvinDestroy(table);
  const auto done = std::chrono::steady_clock::now();
  converting = std::chrono::duration<double>(converted - started).count();
  comparing = std::chrono::duration<double>(done - converted).count();
  return loaded;
}

// The numbers compared: every one to 200, a few past 1000, and the edges of
// 32 and 64 bits that an unsigned long holds.
std::vector<unsigned long> Numbers();

}  // namespace quorvin::testing
