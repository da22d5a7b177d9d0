// Fixture files for tests: bytes written to a fresh file that is removed
// again when the object goes away.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvin::testing {

class TempFile {
 public:
  explicit TempFile(std::string_view bytes, std::string_view name = "lang.txt");
  ~TempFile();
  TempFile(const TempFile &) = delete;
  TempFile &operator=(const TempFile &) = delete;

  const char *path() const { return path_string_.c_str(); }
  const std::filesystem::path &directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  std::string path_string_;
};

// A fresh directory for files that a test writes, removed with everything
// in it when the object goes away.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory &) = delete;
  TempDirectory &operator=(const TempDirectory &) = delete;

  // Writes `bytes` to the file `name` of the directory; returns its path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  // The path of `name` in the directory (which need not exist).
  std::string Path(std::string_view name) const;
  const std::filesystem::path &directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
};

// The bytes of a file in tests/data.
std::string ReadDataFile(std::string_view name);
std::string DataPath(std::string_view name);

}  // namespace quorvin::testing
