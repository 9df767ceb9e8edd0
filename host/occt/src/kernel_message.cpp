#include "kernel_message.h"

#include <cctype>
#include <string_view>

namespace host::occt {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

// "0x7efe8be1d090 : rest" -> "rest"; anything else as it is.
std::string_view withoutAddress(std::string_view line) {
  if (line.substr(0, 2) != "0x") {
    return line;
  }
  std::size_t at = 2;
  while (at < line.size() && std::isxdigit(static_cast<unsigned char>(line[at]))) {
    ++at;
  }
  const std::string_view rest = trimmed(line.substr(at));
  if (at == 2 || rest.empty() || rest.front() != ':') {
    return line;
  }
  return trimmed(rest.substr(1));
}

}  // namespace

std::string kernelMessage(const Standard_Failure& failure) {
  const char* raw = failure.GetMessageString();
  const std::string_view message = raw != nullptr ? raw : "";
  // The last line that says something: the innermost failure's own text.
  std::string_view last;
  std::size_t start = 0;
  while (start <= message.size()) {
    const std::size_t end = std::min(message.find('\n', start), message.size());
    if (const std::string_view line = trimmed(message.substr(start, end - start)); !line.empty()) {
      last = line;
    }
    start = end + 1;
  }
  const std::string_view line = withoutAddress(last);
  return std::string(line.empty() ? trimmed(message) : line);
}

}  // namespace host::occt
