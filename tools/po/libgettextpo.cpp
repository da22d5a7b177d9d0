/*
 * Gathers libgettextpo's callback reports as strings in a PoProblems, and wraps its header
 * functions so that the strings they allocate are copied and freed here. Both callbacks write
 * through one file-wide pointer, which CollectInto redirects, so the handler is fetched for the
 * call that is about to report and the PoProblems must outlive that call. A fatal error prints the
 * errors and exits instead of returning to the library.
 */
#include "po/libgettextpo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/exit_status.h"

namespace quorvin::tool {
namespace {

PoProblems *sink = nullptr;  // libgettextpo's handler takes no context

std::string Where(const char *file, std::size_t line) {
  if (!file) return "";
  if (line == static_cast<std::size_t>(-1)) return std::string(file) + ": ";
  return std::string(file) + ":" + std::to_string(line) + ": ";
}

void Collect(int severity, const char *file, std::size_t line, const char *text) {
  std::string problem = Where(file, line) + text;
  while (!problem.empty() && problem.back() == '\n') problem.pop_back();
  if (severity == PO_SEVERITY_WARNING) {
    sink->warnings.push_back(problem);
    return;
  }
  sink->errors.push_back(problem);
  if (severity == PO_SEVERITY_FATAL_ERROR) {
    // The handler does not know which command is running, so the prefix is plain "quorvin".
    PrintProblems("", sink->errors);
    std::exit(kExitTrouble);
  }
}

void XError(int severity, po_message_t, const char *file, std::size_t line, std::size_t, int,
            const char *text) {
  Collect(severity, file, line, text);
}

void XError2(int severity, po_message_t, const char *file1, std::size_t line1, std::size_t, int,
             const char *text1, po_message_t, const char *file2, std::size_t line2, std::size_t, int,
             const char *text2) {
  // A fatal report in two parts is lowered to an error for its first part, as Collect would
  // otherwise exit before the second part is stored and printed.
  Collect(severity == PO_SEVERITY_FATAL_ERROR ? PO_SEVERITY_ERROR : severity, file1, line1, text1);
  Collect(severity, file2, line2, text2);
}

const po_xerror_handler kHandler = {XError, XError2};

}  // namespace

po_xerror_handler_t CollectInto(PoProblems &problems) {
  sink = &problems;
  return &kHandler;
}

std::optional<std::string> PoHeader::Field(const char *name) const {
  char *value = po_header_field(text_.c_str(), name);
  if (!value) return std::nullopt;
  std::string field = value;
  std::free(value);
  return field;
}

void PoHeader::Set(const char *name, const std::string &value) {
  char *edited = po_header_set_field(text_.c_str(), name, value.c_str());
  // The library returns a new string, which is copied before it is freed; text_ was only its
  // input.
  text_ = edited;
  std::free(edited);
}

std::string HeaderField(po_file_t file, const char *name) {
  // A copy, for all its const: libgettextpo allocates it for the caller.
  char *header = const_cast<char *>(po_file_domain_header(file, nullptr));
  if (!header) return "";
  const std::string field = PoHeader(header).Field(name).value_or("");
  std::free(header);
  const std::size_t start = field.find_first_not_of(" \t");
  const std::size_t end = field.find_last_not_of(" \t\n");
  return start == std::string::npos ? "" : field.substr(start, end - start + 1);
}

std::string HeaderCharset(po_file_t file) {
  const std::string content_type = HeaderField(file, "Content-Type");
  const std::size_t at = content_type.find("charset=");
  if (at == std::string::npos) return "";
  const std::size_t start = at + std::strlen("charset=");
  // For "text/plain; charset=UTF-8" start is 20; with no delimiter after it the count is huge and
  // substr stops at the end, giving "UTF-8".
  return content_type.substr(start, content_type.find_first_of(" \t;\n", start) - start);
}

void PrintProblems(std::string_view command, const std::vector<std::string> &errors) {
  const std::string who = command.empty() ? "quorvin" : "quorvin " + std::string(command);
  for (std::size_t i = 0; i < errors.size() && i < kMaxPoErrors; ++i) {
    std::fprintf(stderr, "%s: %s\n", who.c_str(), errors[i].c_str());
  }
  if (errors.size() > kMaxPoErrors) {
    std::fprintf(stderr, "%s: %zu more errors not shown\n", who.c_str(), errors.size() - kMaxPoErrors);
  }
}

}  // namespace quorvin::tool
