// A load under a limit of address space (RLIMIT_AS), as a host with little
// memory meets it. A pair whose texts cannot be had is dropped and the load
// goes on, so more memory never gives fewer pairs, and the small pairs after
// a large one are kept at every limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvin.h"
#include "support/temp_file.h"

#if defined(__linux__)
# include <sys/resource.h>
# include <sys/wait.h>
# include <unistd.h>

# include <fstream>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
# define QUORVIN_SANITIZED 1
#elif defined(__has_feature)
# if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#  define QUORVIN_SANITIZED 1
# endif
#endif

namespace quorvin::testing {
namespace {

#if defined(__linux__) && !defined(QUORVIN_SANITIZED)

// The process's address space in bytes (VmSize).
std::size_t AddressSpace() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  }
  return 0;
}

// What a load under `extra` bytes of address space beyond the present ones
// finds: bit 0 the table was made, bits 1 to 3 the small pairs, bit 4 the
// large one. Loads in a child process, so that the limit binds it alone.
int FoundUnder(const char *path, std::size_t extra, const std::string &large) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    const rlimit limit{AddressSpace() + extra, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    TranslationTable *table = QuorvinCreate(path);
    int found = table ? 1 : 0;
    const char *small[] = {"before", "after", "last"};
    for (int i = 0; i < 3; ++i) {
      if (table && QuorvinFind(table, small[i]) != small[i]) found |= 2 << i;
    }
    if (table && QuorvinFind(table, large.c_str()) != large.c_str()) found |= 16;
    if (write(pipe_fds[1], &found, sizeof found) != sizeof found) _exit(2);
    _exit(0);
  }
  close(pipe_fds[1]);
  int found = -1;
  if (read(pipe_fds[0], &found, sizeof found) != sizeof found) found = -1;
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return found;
}

TEST(MemoryLimits, MoreMemoryNeverGivesFewerPairs) {
  // A 48 MB English text with an empty translated block, which the load
  // copies: its pair needs about four times its size while it is read and
  // stored, the small pairs next to nothing.
  const std::size_t mb = std::size_t{1} << 20;
  std::string large(48 * mb, 'x');
  for (std::size_t i = 200; i < large.size(); i += 201) large[i] = '\n';  // lines the reader takes whole
  std::string joined = large;
  for (char &c : joined) c = c == '\n' ? ' ' : c;
  TempFile file(":ENGLISH:\nbefore\n\n:TRANSLATED:\navant\n\n:ENGLISH:\n" + large +
                "\n\n:TRANSLATED:\n\n"
                ":ENGLISH:\nafter\n\n:TRANSLATED:\napres\n\n:ENGLISH:\nlast\n\n:TRANSLATED:\ndernier\n\n");
  bool large_found = false;
  int limits_with_large_dropped = 0;
  for (std::size_t extra : {32 * mb, 96 * mb, 160 * mb, 224 * mb, 320 * mb, 480 * mb, 768 * mb}) {
    const int found = FoundUnder(file.path(), extra, joined);
    ASSERT_GE(found, 0) << "the load under " << extra / mb << " MB did not report";
    if (!(found & 1)) {
      EXPECT_FALSE(large_found) << "no table under " << extra / mb << " MB, after one under less";
      continue;
    }
    EXPECT_EQ(found & 14, 14) << "a small pair is missing under " << extra / mb << " MB";
    if (large_found) {
      EXPECT_TRUE(found & 16) << "the large pair was lost under " << extra / mb << " MB";
    }
    large_found = found & 16;
    if (!large_found) ++limits_with_large_dropped;
  }
  EXPECT_TRUE(large_found) << "the large pair was not found under the largest limit";
  EXPECT_GE(limits_with_large_dropped, 1) << "no limit was small enough to drop the large pair";
}

#endif

}  // namespace
}  // namespace quorvin::testing
