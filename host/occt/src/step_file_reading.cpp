#include "step_file_reading.h"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "memory_stream.h"
#include "presentation_records.h"
#include "step_lexer_input.h"

namespace host::occt {

namespace {

// The whole file in one string, read in large blocks; nothing when it cannot be opened or a read
// fails.
std::optional<std::string> wholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    return std::nullopt;
  }
  std::error_code error;
  const std::uintmax_t expected = std::filesystem::file_size(file, error);
  std::string text;
  constexpr std::size_t BLOCK = std::size_t{1} << 20;
  // The expected size is only a hint: a file that grows or shrinks meanwhile is read to its end.
  std::size_t capacity = error ? BLOCK : static_cast<std::size_t>(expected) + 1;
  for (;;) {
    const std::size_t filled = text.size();
    text.resize(capacity);
    in.read(text.data() + filled, static_cast<std::streamsize>(capacity - filled));
    text.resize(filled + static_cast<std::size_t>(in.gcount()));
    if (!in) {
      break;
    }
    capacity *= 2;
  }
  if (in.bad()) {
    return std::nullopt;
  }
  return text;
}

}  // namespace

IFSelect_ReturnStatus loadStepFile(XSControl_Reader& reader, const std::filesystem::path& file) {
  const std::optional<std::string> text = wholeFile(file);
  if (!text) {
    return IFSelect_RetError;
  }
  const std::optional<std::string> lighter = withoutPresentationPayload(*text);
  const std::string& read = lighter ? *lighter : *text;
  MemoryStream stream(read.data(), read.size());
  const StepLexerSource source(stream);
  return reader.ReadStream(file.string().c_str(), stream);
}

}  // namespace host::occt
