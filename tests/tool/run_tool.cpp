/*
 * Runs a program through the shell and collects its exit status and both output streams by way of
 * files. RunTool quotes each word, while RunShell takes its line as it stands. The files lie in a
 * directory named after the process id and removed after each run, so runs within one process must
 * not overlap.
 */
#include "run_tool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorvin::testing {
namespace {

std::string ShellQuoted(const std::string &word) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunShell(const std::string &command) {
  const int status = std::system(command.c_str());
  // A shell ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ToolRun RunTool(const std::vector<std::string> &args) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quorvin-run-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string command = ShellQuoted(QUORVIN_TOOL);
  for (const std::string &a : args) command += " " + ShellQuoted(a);
  const std::string out = (dir / "out").string(), err = (dir / "err").string();
  command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) + " </dev/null";
  // Members are initialized in order, so the command ends before its files are read.
  ToolRun run{RunShell(command), ReadFile(out), ReadFile(err)};
  std::filesystem::remove_all(dir);
  return run;
}

std::string WithoutPath(std::string text, const std::string &path) {
  const std::string prefix = path + ":";
  for (std::size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
  return text;
}

}  // namespace quorvin::testing
