// What the checks against the C library's own gettext share: the exit status
// that CTest reads as "skipped", finding the gettext programs, reading a
// file, the messages of a .mo file and the fields of its header, and the
// locale in which dngettext translates through a catalogue of a made-up
// language "xx" (ReadyCheck does both).
#pragma once

#include <locale.h>
#include <strings.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace quorvin::testing {

inline constexpr int kSkipped = 77;  // SKIP_RETURN_CODE of the tests

inline std::optional<std::string> ReadFile(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The program's path on PATH, or empty.
inline std::string FindInPath(const char *program) {
  const char *path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// Calls visit(original, translation) for each message of the .mo file `mo`,
// in its order, until visit returns false. False when `mo` is no .mo file,
// or a message that is visited lies outside it.
template <class Visit> bool ForEachMoMessage(const std::string &mo, Visit visit) {
  auto word = [&](std::uint64_t at, bool swap) -> std::optional<std::uint32_t> {
    if (at + 4 > mo.size()) return std::nullopt;
    std::uint32_t w;
    std::memcpy(&w, mo.data() + at, 4);
    return swap ? __builtin_bswap32(w) : w;
  };
  auto string = [&](std::uint64_t table, std::uint32_t i, bool swap) -> std::optional<std::string_view> {
    auto length = word(table + 8ull * i, swap), offset = word(table + 8ull * i + 4, swap);
    if (!length || !offset || std::uint64_t(*offset) + *length > mo.size()) return std::nullopt;
    return std::string_view(mo).substr(*offset, *length);
  };
  auto magic = word(0, false);
  if (!magic) return false;
  const bool swap = *magic == 0xde120495u;
  if (!swap && *magic != 0x950412deu) return false;
  auto count = word(8, swap), originals = word(12, swap), translations = word(16, swap);
  if (!count || !originals || !translations) return false;
  for (std::uint32_t i = 0; i < *count; ++i) {
    auto original = string(*originals, i, swap), translation = string(*translations, i, swap);
    if (!original || !translation) return false;
    if (!visit(*original, *translation)) return true;
  }
  return true;
}

// The value of a .mo header's field ("Plural-Forms", "Content-Type"), in any
// case, without the spaces before it.
inline std::optional<std::string> HeaderField(const std::string &header, const std::string &name) {
  std::istringstream lines(header);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() <= name.size() || strncasecmp(line.c_str(), name.c_str(), name.size()) != 0 ||
        line[name.size()] != ':') {
      continue;
    }
    const std::size_t start = line.find_first_not_of(" \t", name.size() + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return std::nullopt;
}

// C.UTF-8, with LANGUAGE choosing the catalogues of "xx": the C library
// honours LANGUAGE in any locale but "C" itself. False without a C.UTF-8.
inline bool UseCatalogueLanguage() {
  if (!setlocale(LC_ALL, "C.UTF-8") && !setlocale(LC_ALL, "C.utf8")) return false;
  setenv("LANGUAGE", "xx", 1);
  return true;
}

// Readies a check that runs the gettext program `program` in the catalogue
// language: its path, or empty (with the reason printed) when the program or
// the locale is missing and the check is skipped.
inline std::string ReadyCheck(const char *program) {
  const std::string path = FindInPath(program);
  if (path.empty()) {
    std::cout << "skipped: " << program << " is not installed\n";
  } else if (!UseCatalogueLanguage()) {
    std::cout << "skipped: no C.UTF-8 locale\n";
    return "";
  }
  return path;
}

}  // namespace quorvin::testing
