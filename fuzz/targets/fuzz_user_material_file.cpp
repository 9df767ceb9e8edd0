// The user material file's reader on arbitrary bytes: it must classify every input, and a table
// it accepts must survive the writer and read back the same.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "json_reader.h"
#include "json_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using materials::detail::ContentProblem;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const materials::detail::ParsedContent parsed = materials::detail::parse_user_file_content(bytes);
  if (parsed.problem != ContentProblem::none) {
    return 0;
  }
  std::string written;
  try {
    written = materials::detail::write_json_text(parsed.table);
  } catch (const std::invalid_argument&) {
    return 0;  // what JSON cannot hold is refused, never written
  }
  const materials::detail::ParsedContent again =
      materials::detail::parse_user_file_content(written);
  if (again.problem != ContentProblem::none || again.table != parsed.table) {
    std::abort();
  }
  return 0;
}
