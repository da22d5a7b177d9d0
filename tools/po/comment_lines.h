// What a PO file carries besides its messages' texts, kept as comment lines
// of a translation file: import-po writes them, export-po reads them back
// into the same PO entries. The library ignores them (lines outside blocks
// are comments). The forms, each on its own line:
//
//   #header NAME: VALUE          a field of the PO header, in its order
//   #header-comment TEXT         a comment line of the PO header
//
// right before a pair's :ENGLISH: header (or before its :CONTEXT: header,
// when it has a context block), after the blank line that ends the block
// before it:
//
//   # TEXT                       a translator comment
//   #. TEXT                      an extracted comment
//   #: FILE:LINE                 a source reference
//   #, FLAG, FLAG                flags (format flags that say yes, range)
//   #| msgid TEXT                the previous msgid that msgmerge gives a
//   #| msgid_plural TEXT         fuzzy message (and msgid_plural, msgctxt)
//   # fuzzy: TEXT                a fuzzy proposal for the translated block
//   # fuzzy[K]: TEXT             ... for plural form K
//
// (a comment line of other text there is a translator comment too), and,
// for a message that the application dropped (an obsolete PO entry),
// at the end of the file:
//
//   #~ # TEXT                    its translator comments
//   #~ msgctxt TEXT              its context, if it has one
//   #~ msgid TEXT                its English text, which starts the entry
//                                (or the context before it does)
//   #~ msgid_plural TEXT
//   #~ msgstr TEXT               its translation (msgstr[K] for form K)
//
// TEXT of fuzzy proposals, previous msgids and obsolete entries is written
// with the escapes of blocks (\n, \t, \\, octal), so that it is one line;
// the other lines hold their text as it stands. A line longer than 254
// bytes continues on lines that start "#+ ", whose rest is joined to it as
// it stands.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvin::tool {

struct EntryComments {
  std::vector<std::string> translator;
  std::vector<std::string> extracted;
  std::vector<std::string> references;  // "FILE:LINE" or "FILE"
  std::vector<std::string> flags;
  std::optional<std::string> prev_msgctxt, prev_msgid, prev_msgid_plural;
  std::vector<std::string> fuzzy;  // the proposed forms, unescaped

  bool empty() const {
    return translator.empty() && extracted.empty() && references.empty() && flags.empty() && !prev_msgctxt &&
           !prev_msgid && !prev_msgid_plural && fuzzy.empty();
  }
};

struct ObsoleteEntry {
  std::vector<std::string> translator;
  std::optional<std::string> context;
  std::string english;
  std::optional<std::string> english_plural;
  std::vector<std::string> forms;
};

struct FileComments {
  std::vector<std::string> header_fields;  // "NAME: VALUE"
  std::vector<std::string> header_comments;
  // The comment lines before each :ENGLISH: header that has some (before
  // its context block, if one comes first), joined by line feeds, by the
  // English header's line, in the order of the file.
  std::vector<std::pair<int, std::string>> entries;
  std::vector<ObsoleteEntry> obsolete;

  // What the comment lines before the :ENGLISH: header on `line` hold.
  EntryComments Entry(int line) const;
};

void WriteHeaderComments(std::FILE *out, const std::vector<std::string> &comments,
                         const std::vector<std::string> &fields);
void WriteEntryComments(std::FILE *out, const EntryComments &comments);
void WriteObsoleteEntry(std::FILE *out, const ObsoleteEntry &entry);

// Whether a comment line marks the pair after it fuzzy, as gettext's users
// write it ("#, fuzzy", a flags line with the flag fuzzy) or as import-po
// keeps a proposal ("# fuzzy: TEXT", "# fuzzy[K]: TEXT").
bool IsFuzzyMark(std::string_view line);

// A msgid line of a PO file ("msgid \"..."): a PO file read as a
// translation file, whose lines are all comments to the reader.
bool IsPoLine(std::string_view line);

// The comment lines of a translation file in the forms above; nullopt
// when the file cannot be read.
std::optional<FileComments> ReadComments(const std::string &path);

// The extracted comment that export-po gives a message whose English text
// has placeholders ("placeholders: %1:s %2:d"), and that import-po does not
// keep; empty for a text without any.
std::string PlaceholderComment(const std::string &english);
// The first line of the files that import-po writes, which is no
// translator's note.
inline constexpr std::string_view kImportTitle = "Translation file written by quorvin import-po";

inline constexpr const char *kPlaceholderPrefix = "placeholders: ";

// gettext requires a msgstr to begin with a line feed exactly when its
// msgid does, and to end with one exactly when its msgid does. A
// translation that does not is exported as the nearest text that does
// (line feeds added or taken away at that end), with the translation as it
// stands in the translator comment "quorvin msgstr: TEXT" ("quorvin
// msgstr[K]: TEXT" for form K; TEXT in the escapes of blocks), which a
// translator comment survives msgmerge. import-po takes the comment's text
// when the msgstr is still its nearest text, and the msgstr otherwise.
std::string AgreeingLineFeeds(const std::string &text, const std::string &msgid);
inline constexpr const char *kExactPrefix = "quorvin msgstr";

}  // namespace quorvin::tool
