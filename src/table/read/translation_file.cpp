#include "table/read/translation_file.h"

#if defined(_WIN32)
# define WIN32_LEAN_AND_MEAN
# include <fcntl.h>
# include <io.h>
# include <windows.h>
#else
# include <fcntl.h>
# include <sys/stat.h>
# include <unistd.h>
#endif

namespace quorvin {

#if defined(_WIN32)

namespace {

constexpr DWORD kShareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The handle as a stream, when it is a disk file; closes it otherwise.
std::FILE *StreamOfDiskFile(HANDLE handle, std::uint64_t *size) {
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER bytes;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &bytes)) {
    CloseHandle(handle);
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd == -1) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE *file = _fdopen(fd, "rb");
  if (!file) {
    _close(fd);  // closes the handle too
    return nullptr;
  }
  *size = static_cast<std::uint64_t>(bytes.QuadPart);
  return file;
}

}  // namespace

std::FILE *OpenTranslationFile(const char *name, std::uint64_t *size) {
  return StreamOfDiskFile(CreateFileA(name, GENERIC_READ, kShareEverything, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr),
                          size);
}

std::FILE *OpenTranslationFileW(const wchar_t *name, std::uint64_t *size) {
  return StreamOfDiskFile(CreateFileW(name, GENERIC_READ, kShareEverything, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr),
                          size);
}

#else

std::FILE *OpenTranslationFile(const char *name, std::uint64_t *size) {
  // O_NONBLOCK: opening a FIFO that has no writer returns at once instead of
  // waiting for one. It changes nothing for a regular file.
  const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd == -1) return nullptr;
  struct stat status;
  // Asking the descriptor rather than the name ensures that the file checked is the one read, even
  // if the name is replaced meanwhile.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return nullptr;
  }
  std::FILE *file = fdopen(fd, "rb");
  // A failed fdopen leaves `fd` open; after success, fclose closes both.
  if (!file) {
    close(fd);
    return nullptr;
  }
  *size = static_cast<std::uint64_t>(status.st_size);
  return file;
}

#endif

}  // namespace quorvin
