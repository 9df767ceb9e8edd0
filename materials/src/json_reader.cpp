#include "json_reader.h"

#include <optional>

#include "json_parser.h"
#include "utf8.h"

namespace materials::detail {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

ParsedContent problem(ContentProblem kind, std::string description) {
  return {Table::object(), kind, std::move(description)};
}

}  // namespace

ParsedContent parse_user_file_content(std::string_view bytes) {
  // Decoding comes before parsing: bytes that are not text are a reading failure, not a
  // syntax error. The JSON library would otherwise only notice bad bytes inside strings.
  if (std::optional<std::string> invalid = describe_invalid_utf8(bytes)) {
    return problem(ContentProblem::not_utf8, std::move(*invalid));
  }
  // JSON text has no byte-order mark, and the JSON library would silently skip one.
  if (bytes.starts_with(kByteOrderMark)) {
    return problem(ContentProblem::not_json, "unexpected byte-order mark");
  }
  Table parsed;
  try {
    parsed = parse_json_text(bytes);
  } catch (const JsonSyntaxError& failure) {
    // Includes reals beyond the range of a real, which JSON allows in its grammar but no real
    // can hold, and nesting deeper than a save could have written.
    return problem(ContentProblem::not_json, failure.what());
  }
  if (!parsed.is_object()) {
    return problem(ContentProblem::not_an_object, std::string("a JSON ") + parsed.type_name());
  }
  return {std::move(parsed), ContentProblem::none, {}};
}

}  // namespace materials::detail
