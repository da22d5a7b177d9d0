// The tool's temporary files go when the program ends, by exit or by a
// signal that ends it, unless the tool let them go first.
#include "support/temporary_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

struct Ending {
  const char *name;
  int signal;   // 0: exit()
  bool forget;  // ForgetAtExit before the end
  bool remains;
};

TEST(TemporaryFiles, AreRemovedAtTheEndUnlessForgotten) {
  const Ending endings[] = {
      {"exit", 0, false, false},
      {"SIGTERM", SIGTERM, false, false},
      {"SIGINT", SIGINT, false, false},
      {"SIGHUP", SIGHUP, false, false},
      {"forgotten, then exit", 0, true, true},
      {"forgotten, then SIGTERM", SIGTERM, true, true},
  };
  for (const Ending &e : endings) {
    TempFile file("bytes", "temporary");
    const std::string path = file.path();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // As a shell starts a program in the foreground, whatever this test
      // was started with (a shell without job control ignores SIGINT in
      // the background, and the tool leaves an ignored signal ignored).
      for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
      tool::RemoveAtExit(path);
      if (e.forget) tool::ForgetAtExit(path);
      if (e.signal) std::raise(e.signal);
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (e.signal) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == e.signal)
          << e.name;  // ended as the signal ends it
    }
    EXPECT_EQ(std::filesystem::exists(path), e.remains) << e.name;
  }
}

}  // namespace
}  // namespace quorvin::testing
