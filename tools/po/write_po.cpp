/*
 * Lets po_file_write fill a pipe while a thread copies it to `out`, as a pipe nobody reads would
 * block once full.
 */
#include "po/write_po.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace quorvin::tool {

bool WritePoFile(po_file_t po, std::FILE *out, PoProblems &problems) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  std::thread copier([read_end = ends[0], out] {
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(read_end, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      std::fwrite(buffer, 1, static_cast<std::size_t>(n), out);
    }
    ::close(read_end);
  });
  // libgettextpo opens the write end again by this name, and closes its own.
  const std::string name = "/proc/self/fd/" + std::to_string(ends[1]);
  const bool written = po_file_write(po, name.c_str(), CollectInto(problems)) != nullptr;
  ::close(ends[1]);
  // Both write ends must be closed by now, or the copier would never see end of file and join
  // would hang.
  copier.join();
  return written && problems.errors.empty();
}

}  // namespace quorvin::tool
