// Where the texts of a PO file's messages stand in the file: the line and
// column of a byte of a msgctxt, msgid, msgid_plural, msgstr or msgstr[k], for
// reports that a translator acts on in an editor. The file is read again
// (once) when the first report needs it, so that imports without reports
// pay nothing.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvin::tool {

enum class PoTextKind { kMsgctxt, kMsgid, kMsgidPlural, kMsgstr };

struct PoPlace {
  std::size_t line = 0;    // from 1
  std::size_t column = 0;  // from 1, in characters of the file's charset (bytes unless UTF-8)
};

class PoPlaces {
 public:
  // `utf8`: the file's charset is UTF-8, so columns count its characters.
  PoPlaces(std::string path, bool utf8) : path_(std::move(path)), utf8_(utf8) {}

  // The place of byte `offset` of a text of the `index`-th message of
  // `domain`, in the order the file gives them (the header first, obsolete
  // entries too); `form` is k of msgstr[k]. nullopt when the file cannot be
  // read again (standard input) or does not hold that text.
  std::optional<PoPlace> Find(std::string_view domain, std::size_t index, PoTextKind kind, int form,
                              std::size_t offset);

 private:
  struct Entry {
    std::size_t msgctxt = kNoLine, msgid = kNoLine, msgid_plural = kNoLine, msgstr = kNoLine;
    std::vector<std::size_t> forms;  // the line of msgstr[k], or kNoLine
  };
  static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

  void Read();
  std::optional<PoPlace> PlaceOfByte(std::size_t keyword_line, std::size_t offset) const;

  std::string path_;
  bool utf8_;
  bool read_ = false;
  std::string content_;
  std::vector<std::string_view> lines_;
  std::map<std::string, std::vector<Entry>, std::less<>> entries_;  // by domain
};

}  // namespace quorvin::tool
