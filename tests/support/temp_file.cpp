/*
 * Gives each fixture object a directory of its own under the system's temporary directory and
 * removes it, with its contents, in the destructor. TempFile and TempDirectory both get the
 * directory from NewDirectory and write through WriteBytes, in binary so that line ends reach the
 * disk unchanged. Test data is read back in binary too.
 */
#include "support/temp_file.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
# include <process.h>
# define QUORVIN_GETPID _getpid
#else
# include <unistd.h>
# define QUORVIN_GETPID getpid
#endif

namespace quorvin::testing {

namespace {

// A new directory, named after this process and a serial number.
std::filesystem::path NewDirectory() {
  // Shared by all threads of the process, so two fixtures made at once take different numbers.
  static std::atomic<unsigned> serial{0};
  const auto base = std::filesystem::temp_directory_path();
  const std::string process = std::to_string(QUORVIN_GETPID());
  std::filesystem::path directory;
  // create_directory returns false for a directory that already exists, such as one left by an
  // earlier process with the same id; the loop then tries the next serial number. Other errors
  // throw.
  do {
    directory = base / ("quorvin-test-" + process + "-" + std::to_string(serial++));
  } while (!std::filesystem::create_directory(directory));
  return directory;
}

void WriteBytes(const std::filesystem::path &path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

TempFile::TempFile(std::string_view bytes, std::string_view name) : directory_(NewDirectory()) {
  auto path = directory_ / std::string(name);
  path_string_ = path.string();
  WriteBytes(path, bytes);
}

TempFile::~TempFile() {
  // The overload with an error code reports a failed removal here instead of throwing out of a
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

TempDirectory::TempDirectory() : directory_(NewDirectory()) {}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string TempDirectory::Write(std::string_view name, std::string_view bytes) const {
  WriteBytes(directory_ / std::string(name), bytes);
  return Path(name);
}

std::string TempDirectory::Path(std::string_view name) const {
  return (directory_ / std::string(name)).string();
}

std::string DataPath(std::string_view name) {
  return std::string(QUORVIN_TEST_DATA_DIR) + "/" + std::string(name);
}

std::string ReadDataFile(std::string_view name) {
  std::ifstream in(DataPath(name), std::ios::binary);
  if (!in) throw std::runtime_error("missing test data " + std::string(name));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quorvin::testing
