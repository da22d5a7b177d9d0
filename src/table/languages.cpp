// QuorvinCreateForLanguages and QuorvinLanguage: the first language of a list
// that has a file, its files layered from the least to the most specific.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/alloc.h"
#include "quorvin.h"
#include "table/language_names.h"
#include "table/load.h"
#include "table/read/translation_file.h"
#include "table/table.h"
#include "table/user_languages.h"

namespace quorvin {
namespace {

// The pattern with every '*' replaced by a name, in a buffer sized for the
// longest name.
class FileNames {
 public:
  explicit FileNames(const char *pattern) : pattern_(pattern) {
    std::size_t stars = 0, length = 0;
    for (; pattern[length]; ++length) stars += pattern[length] == '*';
    if (stars > (static_cast<std::size_t>(-1) - length - 1) / kMaxLanguageName) return;
    path_ = static_cast<char *>(Allocate(length + stars * kMaxLanguageName + 1));
  }
  ~FileNames() { Release(path_); }
  FileNames(const FileNames &) = delete;
  FileNames &operator=(const FileNames &) = delete;

  bool ok() const { return path_ != nullptr; }

  const char *For(const char *name) {
    const std::size_t length = std::strlen(name);
    char *at = path_;
    for (const char *p = pattern_; *p; ++p) {
      if (*p != '*') {
        *at++ = *p;
        continue;
      }
      std::memcpy(at, name, length);
      at += length;
    }
    *at = '\0';
    return path_;
  }

 private:
  const char *pattern_;
  char *path_ = nullptr;
};

// The files of one tag's levels that exist, most specific first, and the
// name of the first of them.
struct Layers {
  TableSource sources[kMaxLanguageLevels];
  std::size_t count = 0;
  char language[kMaxLanguageName + 1];
};

// Opens the first spelling of the level that is a file.
void OpenLevel(FileNames &names, const LanguageTag &tag, std::size_t length, Layers &layers) {
  for (int swapped = 0; swapped < 2; ++swapped) {
    char name[kMaxLanguageName + 1];
    if (!SpellLevel(tag, length, swapped == 1, name)) continue;
    std::uint64_t size = 0;
    std::FILE *file = OpenTranslationFile(names.For(name), &size);
    if (!file) continue;
    if (layers.count == 0) std::memcpy(layers.language, name, length + 1);
    layers.sources[layers.count++] = {file, nullptr, size};
    return;
  }
}

// The layered table of the first language of `list` that has a file.
TranslationTable *LoadFirstLanguage(const char *pattern, const char *list) {
  FileNames names(pattern);
  if (!names.ok()) return nullptr;
  LanguageTag tag;
  while (NextLanguageTag(&list, tag)) {
    std::size_t lengths[kMaxLanguageLevels];
    const std::size_t levels = LanguageLevels(tag, lengths);
    Layers layers;
    for (std::size_t i = 0; i < levels; ++i) OpenLevel(names, tag, lengths[i], layers);
    if (layers.count > 0) {
      // Least specific first: the more specific files win.
      for (std::size_t i = 0, j = layers.count - 1; i < j; ++i, --j) {
        const TableSource swap = layers.sources[i];
        layers.sources[i] = layers.sources[j];
        layers.sources[j] = swap;
      }
      return CreateTable(layers.sources, layers.count, layers.language);
    }
    if (tag.ends_list) break;
  }
  return nullptr;
}

}  // namespace
}  // namespace quorvin

using namespace quorvin;

extern "C" TranslationTable *QUORVIN_CALL QuorvinCreateForLanguages(const char *pattern,
                                                                    const char *languages) {
  if (!pattern || !std::strchr(pattern, '*')) return nullptr;
  if (languages) return LoadFirstLanguage(pattern, languages);
  char *user = ReadUserLanguages();
  if (!user) return nullptr;
  TranslationTable *table = LoadFirstLanguage(pattern, user);
  Release(user);
  return table;
}

extern "C" const char *QUORVIN_CALL QuorvinLanguage(const TranslationTable *table) {
  return table && table->language[0] ? table->language : nullptr;
}
