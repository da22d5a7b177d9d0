// Runs the quorvin program as a shell runs it, and gives back what it wrote
// and its exit status.
#pragma once

#include <string>
#include <vector>

namespace quorvin::testing {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun RunTool(const std::vector<std::string> &args);

// Runs a shell command line; its exit status.
int RunShell(const std::string &command);

// The text with every occurrence of `path` followed by a colon removed, so
// that findings read "12: warning: ...".
std::string WithoutPath(std::string text, const std::string &path);

std::string ReadFile(const std::string &path);

}  // namespace quorvin::testing
