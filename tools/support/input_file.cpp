#include "support/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "support/exit_status.h"
#include "support/temporary_files.h"
#include "support/temporary_names.h"

namespace quorvin::tool {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

bool WriteAll(int fd, const char *data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copies all of `from` into a new temporary file, kept open for as long as
// the tool runs: one without a name where the file system allows it (read
// through /proc), else one named as temporary_names.h says. The path to read
// it by, or empty with `reason` set.
std::string Spool(int from, std::string &reason) {
  const std::string directory = std::filesystem::temp_directory_path().string();
  std::string path;
  int to = MakeUnnamedTemporary(directory);
  const bool named = to < 0;
  if (named) {
    RemoveStaleTemporaries(directory);
    to = MakeTemporary(directory, "quorvin-input-", false, path);
  } else {
    path = "/proc/self/fd/" + std::to_string(to);
  }
  if (to < 0) {
    reason = std::string("cannot make a temporary file: ") + std::strerror(errno);
    return "";
  }
  char buffer[kChunk];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      break;
    }
    if (n == 0) return path;  // `to` stays open: it holds the lock, or the file itself
    if (!WriteAll(to, buffer, static_cast<std::size_t>(n))) {
      reason = std::string("cannot keep it in a temporary file: ") + std::strerror(errno);
      break;
    }
  }
  ::close(to);
  if (named) {
    ::unlink(path.c_str());
    ForgetAtExit(path);
  }
  return "";
}

// What standard input was spooled to, so that "-" given twice reads the same bytes.
std::optional<InputFile> &StandardInputFile() {
  static std::optional<InputFile> file;
  return file;
}

}  // namespace

int CannotRead(std::string_view command, const std::string &operand, const std::string &reason) {
  return Trouble(command,
                 "cannot read " + (operand == "-" ? std::string("standard input") : operand) + ": " + reason);
}

std::optional<InputFile> OpenInput(std::string_view command, const std::string &operand, StandardInput how) {
  std::string reason;
  struct stat info;
  if (operand == "-") {
    if (how == StandardInput::kByName) return InputFile{"<stdin>", "-"};
    if (StandardInputFile()) return StandardInputFile();
    if (::fstat(STDIN_FILENO, &info) == 0 && S_ISDIR(info.st_mode)) {
      reason = std::strerror(EISDIR);
    } else if (const std::string path = Spool(STDIN_FILENO, reason); !path.empty()) {
      return StandardInputFile() = InputFile{"<stdin>", path};
    }
  } else if (::stat(operand.c_str(), &info) != 0) {
    reason = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    reason = std::strerror(EISDIR);
  } else if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    reason = "not a regular file";  // a device: perhaps endless, as /dev/zero
  } else if (S_ISFIFO(info.st_mode) && how == StandardInput::kByName) {
    return InputFile{operand, operand};
  } else if (const int fd = ::open(operand.c_str(), O_RDONLY | O_CLOEXEC); fd < 0) {
    reason = std::strerror(errno);
  } else if (S_ISREG(info.st_mode)) {
    ::close(fd);
    return InputFile{operand, operand};
  } else {  // a FIFO, which the library does not read: kept like standard input
    const std::string path = Spool(fd, reason);
    ::close(fd);
    if (!path.empty()) return InputFile{operand, path};
  }
  CannotRead(command, operand, reason);
  return std::nullopt;
}

}  // namespace quorvin::tool
