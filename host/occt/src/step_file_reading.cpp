#include "step_file_reading.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "presentation_records.h"
#include "step_lexer_input.h"

namespace host::occt {

IFSelect_ReturnStatus loadStepFile(XSControl_Reader& reader, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    return IFSelect_RetError;
  }
  const std::optional<std::string> lighter = withoutPresentationPayload(text);
  std::istringstream stream(lighter ? *lighter : text);
  const StepLexerSource source(stream);
  return reader.ReadStream(file.string().c_str(), stream);
}

}  // namespace host::occt
