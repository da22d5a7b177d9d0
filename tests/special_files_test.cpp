// What is not a translation file: a FIFO without a writer (whose open would
// wait for one), an endless device, a directory, a socket, and on Windows the
// console, the null device and a named pipe. QuorvinCreate loads regular
// files only: each of these gives NULL, promptly.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "quorvin.h"
#include "support/temp_file.h"

#if defined(_WIN32)
# define WIN32_LEAN_AND_MEAN
# include <windows.h>
#else
# include <sys/socket.h>
# include <sys/stat.h>
# include <sys/un.h>
# include <unistd.h>
#endif

namespace quorvin::testing {
namespace {

// QuorvinCreate(path) on a thread of its own; a call that has not returned
// within a second fails the test and ends the program, which would otherwise
// wait for it for ever.
TranslationTable *CreateWithin1Second(const std::string &path) {
  std::mutex mutex;
  std::condition_variable done;
  bool returned = false;
  TranslationTable *table = nullptr;
  std::thread([&, path] {
    TranslationTable *t = QuorvinCreate(path.c_str());
    std::lock_guard<std::mutex> lock(mutex);
    table = t;
    returned = true;
    done.notify_one();
  }).detach();
  std::unique_lock<std::mutex> lock(mutex);
  if (!done.wait_for(lock, std::chrono::seconds(1), [&] { return returned; })) {
    std::fprintf(stderr, "QuorvinCreate(\"%s\") has not returned after a second\n", path.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  return table;
}

struct SpecialFile {
  const char *name;
  std::function<std::string(const std::filesystem::path &dir)> make;  // returns the path
};

#if defined(_WIN32)

std::vector<SpecialFile> SpecialFiles() {
  return {
      {"the console", [](const std::filesystem::path &) { return std::string("CON"); }},
      {"the null device", [](const std::filesystem::path &) { return std::string("NUL"); }},
      {"a directory", [](const std::filesystem::path &dir) { return dir.string(); }},
      {"a named pipe with a server waiting",
       [](const std::filesystem::path &) {
         const std::string name = "\\\\.\\pipe\\quorvin-test-" + std::to_string(GetCurrentProcessId());
         // Kept open for the rest of the program: a client that connects
         // would then read from it for ever.
         HANDLE server =
             CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
         EXPECT_NE(server, INVALID_HANDLE_VALUE);
         return name;
       }},
  };
}

#else

std::vector<SpecialFile> SpecialFiles() {
  return {
      {"a FIFO without a writer",
       [](const std::filesystem::path &dir) {
         const std::string path = (dir / "fifo").string();
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
       }},
      {"an endless device", [](const std::filesystem::path &) { return std::string("/dev/zero"); }},
      {"a directory", [](const std::filesystem::path &dir) { return dir.string(); }},
      {"a socket",
       [](const std::filesystem::path &dir) {
         const std::string path = (dir / "socket").string();
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
         EXPECT_EQ(listen(fd, 1), 0);
         return path;  // the socket stays bound for the rest of the program
       }},
  };
}

#endif

TEST(SpecialFiles, OnlyRegularFilesLoad) {
  TempFile file(":ENGLISH:\nYes\n\n:TRANSLATED:\nOui\n\n");
  for (const SpecialFile &special : SpecialFiles()) {
    const std::string path = special.make(file.directory());
    TranslationTable *table = CreateWithin1Second(path);
    EXPECT_EQ(table, nullptr) << special.name << " (" << path << ") gave a table";
    QuorvinDestroy(table);
  }
  // The regular file beside them still loads.
  TranslationTable *table = CreateWithin1Second(file.path());
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(QuorvinFind(table, "Yes"), "Oui");
  QuorvinDestroy(table);
}

}  // namespace
}  // namespace quorvin::testing
