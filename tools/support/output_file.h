// Where a command writes its result: standard output, or a file that is
// replaced all at once.
//
// A file is written to a temporary file beside it (beside the file a
// symbolic link points to, when it is one), with its permissions (or those
// of a new file); when every write, the flush, the fsync and the close have
// succeeded, the temporary is renamed over it. On any failure the temporary
// is removed and the file is left as it was. Where the file system allows
// it, the temporary has no name until it is complete (O_TMPFILE), and is
// given one only to be renamed: a tool killed while it writes leaves
// nothing. Elsewhere it is named as temporary_names.h says, so that a later
// run removes it. A target that exists and is no regular file (a device
// such as /dev/null, a FIFO) is written directly.
//
// Errors are printed as "quorvin COMMAND: cannot write TARGET: reason".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quorvin::tool {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // removes a temporary not yet committed
  OutputFile(const OutputFile &) = delete;
  OutputFile &operator=(const OutputFile &) = delete;

  // Prepares the write of `target`: "-" (or empty) is standard output.
  // False after printing why it cannot be written.
  bool Open(std::string_view command, const std::string &target);

  // Where to write; null before a successful Open.
  std::FILE *stream() const { return stream_; }

  // Ends the write: the target now holds what was written, or, after the
  // reason is printed, false and the target is as it was.
  bool Commit();

 private:
  bool Fail(int error);
  std::string TemporaryPrefix() const;  // of the temporary's name (temporary_names.h)

  std::string command_;
  std::string target_;     // as the user named it
  std::string temporary_;  // the name of the file renamed over `final_`; empty while it has none
  std::string final_;      // the target, its symbolic links followed
  std::string directory_;  // the target's directory, where the temporary is
  bool replaces_ = false;  // written to a temporary, not directly
  bool unnamed_ = false;   // the temporary has no name until the commit
  std::FILE *stream_ = nullptr;
  int fd_ = -1;    // owned by the stream once it is open; -1 for standard output
  int error_ = 0;  // the first write error, recorded by the stream
};

// Flushes standard output, and closes it when `close`; false after printing
// "quorvin COMMAND: cannot write standard output: reason" (once, however
// often it is called).
bool FinishStandardOutput(std::string_view command, bool close);

}  // namespace quorvin::tool
