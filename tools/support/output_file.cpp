#include "support/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "support/temporary_files.h"
#include "support/temporary_names.h"

namespace quorvin::tool {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr int kMaxLinks = 40;  // as the kernel follows them

void Report(std::string_view command, std::string_view target, int error) {
  std::fprintf(stderr, "quorvin%s%.*s: cannot write %.*s: %s\n", command.empty() ? "" : " ",
               static_cast<int>(command.size()), command.data(), static_cast<int>(target.size()),
               target.data(), std::strerror(error));
}

// The file that `path` names once its symbolic links are followed; a link
// to nothing gives the file it would create. Errno is set when it fails.
bool FollowLinks(std::string path, std::string &followed) {
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      followed = path;
      return true;
    }
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return false;
    const std::filesystem::path next(std::string(target.data(), static_cast<std::size_t>(length)));
    path = next.is_absolute() ? next.string() : (std::filesystem::path(path).parent_path() / next).string();
  }
  errno = ELOOP;
  return false;
}

// The stream's file descriptor and its first error: a stdio stream of
// its own, so that the reason of a failed write is the write's own.
struct Sink {
  int fd;
  int *error;
  bool owns_fd;  // false for standard output, which stays open
};

ssize_t SinkWrite(void *cookie, const char *data, std::size_t size) {
  Sink &sink = *static_cast<Sink *>(cookie);
  if (*sink.error) return 0;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(sink.fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *sink.error = n < 0 ? errno : EIO;
      return 0;  // the stream then reports an error
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(size);
}

int SinkClose(void *cookie) {
  Sink *sink = static_cast<Sink *>(cookie);
  int result = 0;
  if (sink->owns_fd && ::close(sink->fd) != 0 && !*sink->error) {
    *sink->error = errno;
    result = -1;
  }
  delete sink;
  return result;
}

std::FILE *OpenSink(int fd, int *error, bool owns_fd) {
  cookie_io_functions_t functions{};
  functions.write = SinkWrite;
  functions.close = SinkClose;
  std::FILE *stream = ::fopencookie(new Sink{fd, error, owns_fd}, "w", functions);
  if (stream) std::setvbuf(stream, nullptr, _IOFBF, kBufferSize);
  return stream;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() {
  if (stream_) std::fclose(stream_);
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    ForgetAtExit(temporary_);
  }
}

bool OutputFile::Open(std::string_view command, const std::string &target) {
  command_ = command;
  target_ = target;
  if (target.empty() || target == "-") {  // a stream of its own too, for the reason of a failure
    target_ = "standard output";
    if (std::fflush(stdout) != 0) return Fail(errno);
    stream_ = OpenSink(STDOUT_FILENO, &error_, false);
    return stream_ ? true : Fail(errno);
  }
  if (!FollowLinks(target, final_)) return Fail(errno);
  struct stat info;
  const bool exists = ::stat(final_.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return Fail(EISDIR);
  if (exists && !S_ISREG(info.st_mode)) {  // a device or a FIFO: written in place
    fd_ = ::open(final_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return Fail(errno);
  } else {
    const std::filesystem::path path(final_);
    directory_ = path.has_parent_path() ? path.parent_path().string() : ".";
    replaces_ = true;
    RemoveStaleTemporaries(directory_);
    fd_ = MakeUnnamedTemporary(directory_);
    unnamed_ = fd_ >= 0;
    if (!unnamed_) fd_ = MakeTemporary(directory_, TemporaryPrefix(), false, temporary_);
    if (fd_ < 0) return Fail(errno);
    if (::fchmod(fd_, exists ? info.st_mode & 07777 : NewFileMode()) != 0) return Fail(errno);
    if (exists && (info.st_uid != ::geteuid() || info.st_gid != ::getegid())) {
      (void)!::fchown(fd_, info.st_uid, info.st_gid);  // best effort: only root may give it away
    }
  }
  stream_ = OpenSink(fd_, &error_, true);
  if (!stream_) return Fail(errno);
  return true;
}

bool OutputFile::Commit() {
  if (!stream_) return false;
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) return Fail(error_ ? error_ : EIO);
  if (replaces_ && ::fsync(fd_) != 0 && errno != EINVAL) return Fail(errno);
  // Named only now, complete, and only for as long as the rename takes.
  if (unnamed_ && !LinkTemporary(fd_, directory_, TemporaryPrefix(), temporary_)) return Fail(errno);
  std::FILE *stream = stream_;
  stream_ = nullptr;
  fd_ = -1;  // closed with the stream
  if (std::fclose(stream) != 0 || error_) return Fail(error_ ? error_ : EIO);
  if (!replaces_) return true;
  if (::rename(temporary_.c_str(), final_.c_str()) != 0) return Fail(errno);
  ForgetAtExit(temporary_);
  temporary_.clear();
  return true;
}

std::string OutputFile::TemporaryPrefix() const {
  return "." + std::filesystem::path(final_).filename().string() + ".quorvin-";
}

bool OutputFile::Fail(int error) {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  } else if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = -1;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    ForgetAtExit(temporary_);
    temporary_.clear();
  }
  Report(command_, target_, error);
  return false;
}

bool FinishStandardOutput(std::string_view command, bool close) {
  static bool reported = false;
  if (reported) return false;
  errno = 0;
  int error = std::fflush(stdout) != 0 ? errno : 0;
  if (!error && std::ferror(stdout)) error = EIO;
  if (!error && close && std::fclose(stdout) != 0) error = errno;
  if (!error) return true;
  reported = true;
  Report(command, "standard output", error);
  return false;
}

}  // namespace quorvin::tool
