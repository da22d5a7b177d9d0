// OpenInput: a regular file is read where it is, a FIFO is kept in a
// temporary regular file for the library's reader, and whatever cannot be
// read is refused with the reason.
#include "support/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

using tool::InputFile;

// The name is what the user typed and messages show, the path is what gets read; for a regular
// file they are the same.
TEST(InputFile, ARegularFileIsReadWhereItIs) {
  TempFile file("bytes", "lang.txt");
  const std::optional<InputFile> input = tool::OpenInput("test", file.path());
  ASSERT_TRUE(input.has_value());
  EXPECT_EQ(input->name, file.path());
  EXPECT_EQ(input->path, file.path());
}

TEST(InputFile, AFifoIsKeptInARegularFile) {
  // The anchor file is needed only for its directory, in which the FIFO is made.
  TempFile anchor("", "anchor");
  const std::string fifo = (anchor.directory() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO waits until its other end is opened too, so the writer has to be a process of
  // its own.
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, which
    // gives the reader its end of file.
    std::ofstream(fifo) << ":ENGLISH:\nA\n";
    // The child leaves at once, without running the test program's exit handlers or flushing stdio
    // buffers copied from the parent.
    std::_Exit(0);
  }
  // The child is waited for before anything is asserted, so a failed check leaves no zombie
  // behind.
  const std::optional<InputFile> input = tool::OpenInput("test", fifo);
  ::waitpid(writer, nullptr, 0);
  ASSERT_TRUE(input.has_value());
  EXPECT_EQ(input->name, fifo);
  EXPECT_NE(input->path, fifo);
  EXPECT_TRUE(std::filesystem::is_regular_file(input->path));
  std::ifstream kept(input->path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
            ":ENGLISH:\nA\n");
  std::filesystem::remove(fifo);
}

TEST(InputFile, RefusesWhatCannotBeReadAndSaysWhy) {
  TempFile file("bytes", "lang.txt");
  struct Case {
    std::string operand, reason;
  };
  // A missing path, a directory and a device. /dev/zero never ends, so it must be refused by its
  // type, not read to its end.
  const Case cases[] = {
      {(file.directory() / "missing.txt").string(), "No such file or directory"},
      {file.directory().string(), "Is a directory"},
      {"/dev/zero", "not a regular file"},
  };
  for (const Case &c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(tool::OpenInput("test", c.operand), std::nullopt) << c.operand;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quorvin test: cannot read " + c.operand + ": " + c.reason + "\n");
  }
}

}  // namespace
}  // namespace quorvin::testing
