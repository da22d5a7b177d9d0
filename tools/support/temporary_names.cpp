/*
 * Makes the tool's temporaries and clears away those of runs that are gone. MakeTemporary gives a
 * file or directory its name at once; MakeUnnamedTemporary makes a file without one, which
 * LinkTemporary names later. Both ask for an exclusive flock on the descriptor they return, so the
 * caller must keep it open while the temporary is in use: RemoveStaleTemporaries takes an old
 * entry whose lock it can get as abandoned. It picks entries by IsTemporaryName, so a prefix that
 * fits none of the forms known here is never cleaned up.
 */
#include "support/temporary_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "support/temporary_files.h"

namespace quorvin::tool {
namespace {

constexpr std::string_view kRandomCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";  // mkstemp's
constexpr std::size_t kRandomLength = 6;
constexpr std::string_view kInputPrefix = "quorvin-input-", kUpdatePrefix = "quorvin-update-";
constexpr std::string_view kOutputMark = ".quorvin-";

bool IsRandomPart(std::string_view text) {
  if (text.size() != kRandomLength) return false;
  for (char c : text) {
    if (kRandomCharacters.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Six characters from the system's random bytes, or, where it has none to
// give, from the clock, the process and a count (splitmix64).
std::string RandomPart() {
  unsigned char bytes[kRandomLength];
  // GRND_NONBLOCK makes the call fail, not wait, while the system has no random bytes ready. The
  // weaker fallback is enough, since LinkTemporary tries again when a name is taken.
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // The count makes two names differ even when the same process asks twice within one second.
    static std::uint64_t count = 0;
    std::uint64_t x = static_cast<std::uint64_t>(std::time(nullptr)) ^
                      static_cast<std::uint64_t>(::getpid()) << 32 ^ ++count * 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    for (std::size_t i = 0; i < kRandomLength; ++i) bytes[i] = static_cast<unsigned char>(x >> (i * 8));
  }
  std::string part;
  // 256 is 4 * 62 + 8, so the first eight characters come up slightly more often (5 in 256 against
  // 4), which does no harm in a name.
  for (unsigned char b : bytes) part += kRandomCharacters[b % kRandomCharacters.size()];
  return part;
}

std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Removes the regular files in the directory `fd`, then the directory
// `name` of `parent`.
void RemoveDirectory(int parent, const char *name, int fd) {
  // closedir closes the descriptor it was given, so it gets a duplicate: `fd` stays open for the
  // fstatat and unlinkat calls, and for the caller to close.
  if (DIR *entries = ::fdopendir(::dup(fd))) {
    while (const dirent *entry = ::readdir(entries)) {
      struct stat info;
      // Links and subdirectories are not followed or removed; if one is there, the final
      // AT_REMOVEDIR fails and the directory stays.
      if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
        ::unlinkat(fd, entry->d_name, 0);
      }
    }
    ::closedir(entries);
  }
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

bool IsTemporaryName(const std::string &name) {
  const std::string_view n = name;
  for (std::string_view prefix : {kInputPrefix, kUpdatePrefix}) {
    if (n.starts_with(prefix) && IsRandomPart(n.substr(prefix.size()))) return true;
  }
  // The length test comes first because the subtraction below is unsigned and would wrap. For
  // ".a.quorvin-Ab3dE9", 17 - 6 - 9 puts the mark at 2.
  if (n.size() <= kOutputMark.size() + kRandomLength || n[0] != '.') return false;
  const std::size_t mark = n.size() - kRandomLength - kOutputMark.size();
  return mark > 0 && n.substr(mark, kOutputMark.size()) == kOutputMark &&
         IsRandomPart(n.substr(mark + kOutputMark.size()));
}

int MakeTemporary(const std::string &directory, const std::string &prefix, bool directory_kind,
                  std::string &path) {
  std::string name = directory + "/" + prefix + "XXXXXX";
  int fd = -1;
  if (directory_kind) {
    if (!::mkdtemp(name.data())) return -1;
    fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      // rmdir may change errno, and the caller needs the reason why open failed.
      const int error = errno;
      ::rmdir(name.c_str());
      errno = error;
      return -1;
    }
    RemoveDirectoryAtExit(name);
  } else {
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    RemoveAtExit(name);
  }
  (void)::flock(fd, LOCK_EX);  // new: nothing else holds it
  path = name;
  return fd;
}

int MakeUnnamedTemporary(const std::string &directory) {
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  // It is named later through /proc, which must be there.
  if (::access(ProcPath(fd).c_str(), F_OK) != 0) {
    ::close(fd);
    // Set after close, which could overwrite it.
    errno = EOPNOTSUPP;
    return -1;
  }
  (void)::flock(fd, LOCK_EX);
  return fd;
}

bool LinkTemporary(int fd, const std::string &directory, const std::string &prefix, std::string &path) {
  const std::string from = ProcPath(fd);
  for (int tries = 0; tries < 100; ++tries) {
    const std::string name = directory + "/" + prefix + RandomPart();
    // linkat never replaces an existing file. AT_SYMLINK_FOLLOW makes it link the open file behind
    // the /proc entry, not the entry itself.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      RemoveAtExit(name);
      path = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void RemoveStaleTemporaries(const std::string &directory) {
  DIR *entries = ::opendir(directory.c_str());
  if (!entries) return;
  const int parent = ::dirfd(entries);
  const std::time_t now = std::time(nullptr);
  while (const dirent *entry = ::readdir(entries)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    // O_NONBLOCK keeps a FIFO of such a name from blocking the open, and O_NOFOLLOW refuses a
    // symbolic link. The checks below then look at the opened file.
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info;
    const bool is_directory = name.starts_with(kUpdatePrefix);
    const bool candidate = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() &&
                           (is_directory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)) &&
                           now - info.st_mtime >= kStaleAfterSeconds;
    if (candidate && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {  // no tool holds it
      if (is_directory) {
        RemoveDirectory(parent, name.c_str(), fd);
      } else {
        ::unlinkat(parent, name.c_str(), 0);
      }
    }
    ::close(fd);
  }
  ::closedir(entries);
}

}  // namespace quorvin::tool
