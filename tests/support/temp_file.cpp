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

TempFile::TempFile(std::string_view bytes, std::string_view name) {
  static std::atomic<unsigned> serial{0};
  auto base = std::filesystem::temp_directory_path();
  // One directory per file, named after this process and a serial number.
  const std::string process = std::to_string(QUORVIN_GETPID());
  do {
    directory_ = base / ("quorvin-test-" + process + "-" + std::to_string(serial++));
  } while (!std::filesystem::create_directory(directory_));
  auto path = directory_ / std::string(name);
  path_string_ = path.string();
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path_string_);
}

TempFile::~TempFile() {
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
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
