// What the checks against the C library's own gettext share: the exit status
// that CTest reads as "skipped", finding the gettext programs, reading a
// file, and the locale in which dngettext translates through a catalogue
// of a made-up language "xx".
#pragma once

#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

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

// C.UTF-8, with LANGUAGE choosing the catalogues of "xx": the C library
// honours LANGUAGE in any locale but "C" itself. False without a C.UTF-8.
inline bool UseCatalogueLanguage() {
  if (!setlocale(LC_ALL, "C.UTF-8") && !setlocale(LC_ALL, "C.utf8")) return false;
  setenv("LANGUAGE", "xx", 1);
  return true;
}

}  // namespace quorvin::testing
