// What the library's reader makes of a translation file: its pairs, with
// the lines they come from, and the findings behind the reader's silent
// decisions. The library's own reader runs, with an observer
// (table/reader_events.h); nothing here reads the format a second time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "diagnostic.h"
#include "table/read/options.h"

namespace quorvin::tool {

struct ScannedPair {
  std::string english;     // as the table holds it
  std::string translated;  // as the table holds it, pseudo-translation applied
  std::string raw;         // the translation before pseudo-translation
  bool empty_block;        // the translated block had no text: raw is the English text
  int english_line;        // the lines of the two headers
  int translated_line;
};

struct Scan {
  std::vector<ScannedPair> pairs;  // in the order of the file
  Diagnostics diagnostics;         // the reader's findings, in the order of the lines
  OptionFlags options = 0;         // the options in force at the end of the file
};

// Reads the file with the library's reader; nullopt, with `error` set, when
// it cannot be opened.
std::optional<Scan> ScanFile(const std::string &path, std::string &error);

// The keywords of `options`, separated by spaces ("stars linenum"); empty for none.
std::string OptionWords(OptionFlags options);

}  // namespace quorvin::tool
