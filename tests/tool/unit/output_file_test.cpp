// OutputFile: a target is replaced all at once, keeps what it had on any
// failure, and says why a write fails.
#include "support/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_file.h"
#include "support/temporary_names.h"

namespace quorvin::testing {
namespace {

namespace fs = std::filesystem;
using tool::OutputFile;

// A file that cannot be opened reads as an empty string, so a lost target fails the comparison
// with its expected contents.
std::string Contents(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in the folder, but `keep`'s.
std::vector<std::string> Others(const fs::path &folder, const std::string &keep) {
  std::vector<std::string> names;
  for (const fs::directory_entry &e : fs::directory_iterator(folder)) {
    if (e.path().filename() != keep) names.push_back(e.path().filename().string());
  }
  return names;
}

// Whether the file system of `folder` makes files without a name.
bool MakesUnnamedFiles(const fs::path &folder) {
  // O_TMPFILE takes a directory and makes a file in it that has no name, and which is gone when
  // its descriptor is closed. Where the file system lacks this, the open fails, and the tests
  // expect a named temporary instead.
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

class OutputFileTest : public ::testing::Test {
 protected:
  // Members are initialized in the order they are declared, so this one must stay first: the
  // folder and the target are taken from it.
  TempFile old_{"old contents\n", "lang.txt"};
  const fs::path folder_ = old_.directory();
  const std::string target_ = old_.path();
};

TEST_F(OutputFileTest, TheTargetChangesOnlyAtTheCommitAndNoTemporaryStays) {
  ::chmod(target_.c_str(), 0640);
  {
    OutputFile out;
    ASSERT_TRUE(out.Open("test", target_));
    std::fputs("new contents\n", out.stream());
    // The flush hands the text to the kernel. Without it, the old contents below could merely mean
    // that the new ones were still in the stream's buffer.
    std::fflush(out.stream());
    EXPECT_EQ(Contents(target_), "old contents\n");
    // Written beside it: without a name, or under one that a later run knows.
    const std::vector<std::string> others = Others(folder_, "lang.txt");
    if (MakesUnnamedFiles(folder_)) {
      EXPECT_TRUE(others.empty());
    } else {
      // Fatal, since the next line reads the first name.
      ASSERT_EQ(others.size(), 1u);
      EXPECT_TRUE(tool::IsTemporaryName(others[0])) << others[0];
    }
    ASSERT_TRUE(out.Commit());
  }
  EXPECT_EQ(Contents(target_), "new contents\n");
  EXPECT_TRUE(Others(folder_, "lang.txt").empty());
  struct stat info;
  ASSERT_EQ(::stat(target_.c_str(), &info), 0);
  // The mask drops the file type bits from the mode and leaves the permissions set by chmod at the
  // start.
  EXPECT_EQ(info.st_mode & 07777, 0640u);  // the replaced file's permissions
}

TEST_F(OutputFileTest, WithoutACommitTheTargetStaysAsItWas) {
  {
    // The inner scope ends the object's life without a commit, so the checks after it see what its
    // destructor leaves.
    OutputFile out;
    ASSERT_TRUE(out.Open("test", target_));
    std::fputs("half a file", out.stream());
  }
  EXPECT_EQ(Contents(target_), "old contents\n");
  EXPECT_TRUE(Others(folder_, "lang.txt").empty());
}

TEST_F(OutputFileTest, AToolKilledWhileItWritesLeavesNothing) {
  // SIGKILL cannot be caught, so no destructor or handler runs in the child. Only a file without a
  // name disappears by itself then, when the kernel closes the descriptor.
  if (!MakesUnnamedFiles(folder_)) GTEST_SKIP() << "no O_TMPFILE here: a later run removes what is left";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    OutputFile out;
    // A failed open exits normally, which the parent tells from the kill by the wait status.
    if (!out.Open("test", target_)) ::_exit(1);
    std::fputs(std::string(200000, 'x').c_str(), out.stream());  // past the stream's buffer
    std::fflush(out.stream());
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(Contents(target_), "old contents\n");
  EXPECT_TRUE(Others(folder_, "lang.txt").empty());
}

TEST_F(OutputFileTest, ALinkStaysALinkToTheReplacedFile) {
  const fs::path link = folder_ / "link.txt";
  // The link's target is relative, so it is resolved from the link's own folder, not from the
  // working directory.
  fs::create_symlink("lang.txt", link);
  OutputFile out;
  ASSERT_TRUE(out.Open("test", link.string()));
  std::fputs("through the link\n", out.stream());
  ASSERT_TRUE(out.Commit());
  // Renaming a new file onto the link's path would have put a regular file in its place; the link
  // must be followed first.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(target_), "through the link\n");
}

TEST_F(OutputFileTest, SaysWhyATargetCannotBeWritten) {
  struct Case {
    std::string target;
    std::string reason;
  };
  // A folder that does not exist, a file used as a folder, and a folder as the target itself. Each
  // is refused by Open, before the caller writes anything.
  const Case cases[] = {
      {(folder_ / "missing" / "x.po").string(), "No such file or directory"},
      {(folder_ / "lang.txt" / "x.po").string(), "Not a directory"},
      {folder_.string(), "Is a directory"},
  };
  for (const Case &c : cases) {
    ::testing::internal::CaptureStderr();
    OutputFile out;
    EXPECT_FALSE(out.Open("test", c.target)) << c.target;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quorvin test: cannot write " + c.target + ": " + c.reason + "\n");
  }
}

TEST_F(OutputFileTest, ADeviceIsWrittenInPlaceAndAFailedWriteIsReportedAtTheCommit) {
  {
    OutputFile out;
    ASSERT_TRUE(out.Open("test", "/dev/null"));
    std::fputs("gone", out.stream());
    EXPECT_TRUE(out.Commit());
  }
  // On /dev/full every write fails for lack of space, which gives a write error without filling a
  // disk.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  OutputFile out;
  ASSERT_TRUE(out.Open("test", "/dev/full"));
  // The result of fputs is not looked at: a short text can wait in the stream's buffer, so the
  // error may first show when the stream is flushed. Commit has to report it.
  std::fputs("no room", out.stream());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(out.Commit());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "quorvin test: cannot write /dev/full: No space left on device\n");
}

}  // namespace
}  // namespace quorvin::testing
