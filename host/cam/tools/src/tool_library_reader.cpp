#include "host/cam/tool_library_reader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "number_text.h"

namespace host::cam::tools {

namespace {

using nlohmann::json;

constexpr double kMmPerCm = 10.0;
constexpr double kCmPerInch = 2.54;
constexpr double kPi = 3.14159265358979323846;
// Flute counts beyond this are typing errors, not tools.
constexpr std::int64_t kMaxFlutes = 1000;

// Why an entry is skipped; caught per entry, never leaves the reader.
struct MalformedEntry {
  std::string reason;
};

// The deepest nesting of arrays and objects in `text`, counted outside strings; stops counting
// once past `limit`.
std::size_t nestingDepth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) {
        deepest = depth;
        if (deepest > limit) {
          return deepest;
        }
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says it.
std::string withoutExceptionTag(const std::string& message) {
  if (!message.empty() && message.front() == '[') {
    const auto end = message.find("] ");
    if (end != std::string::npos) {
      return message.substr(end + 2);
    }
  }
  return message;
}

// The member `key` of `object`, or null when it is missing or null.
const json* member(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) {
    return nullptr;
  }
  return &*found;
}

std::optional<std::string> textMember(const json& object, const char* key) {
  const json* value = member(object, key);
  if (value == nullptr) {
    return std::nullopt;
  }
  if (!value->is_string()) {
    throw MalformedEntry{std::string("'") + key + "' is not a text"};
  }
  return value->get<std::string>();
}

std::optional<double> finiteNumber(const json& object, const char* key) {
  const json* value = member(object, key);
  if (value == nullptr) {
    return std::nullopt;
  }
  if (!value->is_number()) {
    throw MalformedEntry{std::string("'") + key + "' is not a number"};
  }
  const double number = value->get<double>();
  if (!std::isfinite(number)) {
    throw MalformedEntry{std::string("'") + key + "' is not a finite number"};
  }
  return number;
}

std::optional<std::int64_t> wholeNumber(const json& object, const char* key, std::int64_t min,
                                        std::int64_t max) {
  const json* value = member(object, key);
  if (value == nullptr) {
    return std::nullopt;
  }
  std::optional<std::int64_t> whole;
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(max)) {
      whole = static_cast<std::int64_t>(number);
    }
  } else if (value->is_number_integer()) {
    whole = value->get<std::int64_t>();
  } else if (value->is_number_float()) {
    // Some libraries write counts as 2.0; anything fractional or out of range is refused.
    const double number = value->get<double>();
    if (std::isfinite(number) && number == std::trunc(number) &&
        number >= static_cast<double>(min) && number <= static_cast<double>(max)) {
      whole = static_cast<std::int64_t>(number);
    }
  }
  if (!whole || *whole < min || *whole > max) {
    throw MalformedEntry{std::string("'") + key + "' is not a whole number from " +
                         std::to_string(min) + " to " + std::to_string(max)};
  }
  return whole;
}

// Millimetres are divided by ten, not multiplied by 0.1: a 6 mm tool must read as exactly the
// 0.6 cm that the add-in forms for a 6 mm hole (6 * 0.1 is 0.6000000000000001).
double toCm(double value, ToolUnit unit) {
  return unit == ToolUnit::Inches ? value * kCmPerInch : value / kMmPerCm;
}

// A length of the entry's geometry, converted to cm: finite and not negative.
std::optional<double> lengthCm(const json& geometry, const char* key, ToolUnit unit) {
  const auto number = finiteNumber(geometry, key);
  if (!number) {
    return std::nullopt;
  }
  const double cm = toCm(*number, unit);
  if (*number < 0.0 || !std::isfinite(cm)) {
    throw MalformedEntry{std::string("'") + key + "' is not a length"};
  }
  return cm;
}

// An angle of the entry's geometry, written in degrees, returned in radians.
std::optional<double> angleRad(const json& geometry, const char* key) {
  const auto degrees = finiteNumber(geometry, key);
  if (!degrees) {
    return std::nullopt;
  }
  if (std::fabs(*degrees) > 360.0) {
    throw MalformedEntry{std::string("'") + key + "' is not an angle in degrees"};
  }
  return *degrees * kPi / 180.0;
}

// The library writes 0 for "none" in the pitch fields of tools that cut no thread.
std::optional<double> pitchCm(const json& geometry, const char* key, ToolUnit unit) {
  const auto pitch = lengthCm(geometry, key, unit);
  return pitch && *pitch > 0.0 ? pitch : std::nullopt;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(" \t\n\v\f\r") - first + 1);
}

// The name the host shows: the description, else the diameter in the entry's own unit and the
// type ("Ø6.8 mm drill"), else the type alone.
std::string displayName(const ToolRecord& tool, std::optional<double> diameterInUnit) {
  const std::string description = trimmed(tool.description);
  if (!description.empty()) {
    return description;
  }
  if (diameterInUnit && *diameterInUnit > 0.0) {
    return "\xC3\x98" + shortestNumberText(*diameterInUnit) + " " + unitSymbol(tool.unit) + " " +
           tool.type;
  }
  return tool.type;
}

void readGeometry(const json& geometry, ToolUnit unit, ToolRecord& tool) {
  tool.diameter = lengthCm(geometry, "DC", unit);
  tool.flutes = wholeNumber(geometry, "NOF", 0, kMaxFlutes);
  tool.threadPitch = pitchCm(geometry, "TP", unit);
  tool.threadPitchMin = pitchCm(geometry, "TPN", unit);
  tool.threadPitchMax = pitchCm(geometry, "TPX", unit);
  // One end of a range alone stands for a single pitch.
  if (tool.threadPitchMin && !tool.threadPitchMax) {
    tool.threadPitchMax = tool.threadPitchMin;
  } else if (tool.threadPitchMax && !tool.threadPitchMin) {
    tool.threadPitchMin = tool.threadPitchMax;
  }
  if (tool.threadPitchMin && *tool.threadPitchMin > *tool.threadPitchMax) {
    throw MalformedEntry{"'TPN' is larger than 'TPX'"};
  }
  tool.fluteLength = lengthCm(geometry, "LCF", unit);
  tool.overallLength = lengthCm(geometry, "OAL", unit);
  tool.bodyLength = lengthCm(geometry, "LB", unit);
  tool.shoulderLength = lengthCm(geometry, "shoulder-length", unit);
  tool.shaftDiameter = lengthCm(geometry, "SFDM", unit);
  tool.cornerRadius = lengthCm(geometry, "RE", unit);
  tool.tipDiameter = lengthCm(geometry, "tip-diameter", unit);
  tool.pointAngle = angleRad(geometry, "SIG");
  tool.taperAngle = angleRad(geometry, "TA");
}

// The holder's sections, in the holder's own unit when it names one. A holder that is not a list
// of whole sections is dropped: the tool stays usable and the host assumes a holder of its own.
std::vector<HolderSegment> readHolder(const json& entry, ToolUnit toolUnit) {
  const json* holder = member(entry, "holder");
  if (holder == nullptr || !holder->is_object()) {
    return {};
  }
  try {
    ToolUnit unit = toolUnit;
    if (const auto text = textMember(*holder, "unit")) {
      if (*text != "millimeters" && *text != "inches") {
        return {};
      }
      unit = *text == "inches" ? ToolUnit::Inches : ToolUnit::Millimeters;
    }
    const json* segments = member(*holder, "segments");
    if (segments == nullptr || !segments->is_array()) {
      return {};
    }
    std::vector<HolderSegment> sections;
    for (const json& segment : *segments) {
      if (!segment.is_object()) {
        return {};
      }
      const auto height = lengthCm(segment, "height", unit);
      const auto lower = lengthCm(segment, "lower-diameter", unit);
      const auto upper = lengthCm(segment, "upper-diameter", unit);
      if (!height || !lower || !upper) {
        return {};
      }
      sections.push_back({*height, *lower, *upper});
    }
    return sections;
  } catch (const MalformedEntry&) {
    return {};
  }
}

ToolRecord readEntry(const json& entry) {
  if (!entry.is_object()) {
    throw MalformedEntry{"not an object"};
  }
  ToolRecord tool;
  const auto type = textMember(entry, "type");
  if (!type || type->empty()) {
    throw MalformedEntry{"no type"};
  }
  tool.type = *type;

  const auto unit = textMember(entry, "unit");
  if (!unit || (*unit != "millimeters" && *unit != "inches")) {
    throw MalformedEntry{"unit is neither \"millimeters\" nor \"inches\""};
  }
  tool.unit = *unit == "inches" ? ToolUnit::Inches : ToolUnit::Millimeters;

  tool.description = textMember(entry, "description").value_or("");
  tool.productId = textMember(entry, "product-id").value_or("");
  tool.vendor = textMember(entry, "vendor").value_or("");

  std::optional<double> diameterInUnit;
  if (const json* geometry = member(entry, "geometry")) {
    if (!geometry->is_object()) {
      throw MalformedEntry{"'geometry' is not an object"};
    }
    readGeometry(*geometry, tool.unit, tool);
    diameterInUnit = finiteNumber(*geometry, "DC");
  }
  if (const json* postProcess = member(entry, "post-process")) {
    if (!postProcess->is_object()) {
      throw MalformedEntry{"'post-process' is not an object"};
    }
    tool.number = wholeNumber(*postProcess, "number", 0, std::numeric_limits<std::int32_t>::max());
  }
  tool.holder = readHolder(entry, tool.unit);
  tool.name = displayName(tool, diameterInUnit);
  return tool;
}

ToolLibraryParse notALibrary(std::string reason) {
  ToolLibraryParse result;
  result.error = std::move(reason);
  return result;
}

ToolLibraryParse parseChecked(std::string_view text) {
  if (nestingDepth(text, kMaxLibraryNesting) > kMaxLibraryNesting) {
    return notALibrary("nested deeper than " + std::to_string(kMaxLibraryNesting) + " levels");
  }
  json document;
  try {
    document = json::parse(text.begin(), text.end());
  } catch (const json::exception& error) {
    return notALibrary("not JSON: " + withoutExceptionTag(error.what()));
  }
  if (!document.is_object()) {
    return notALibrary("not a tool library: the top level is not an object");
  }
  const auto data = document.find("data");
  if (data == document.end() || !data->is_array()) {
    return notALibrary("not a tool library: no \"data\" list of tools");
  }
  ToolLibraryParse result;
  result.tools.emplace();
  result.tools->reserve(data->size());
  std::size_t index = 0;
  for (const json& entry : *data) {
    try {
      result.tools->push_back(readEntry(entry));
    } catch (const MalformedEntry& malformed) {
      result.skipped.push_back("entry " + std::to_string(index) + ": " + malformed.reason);
    } catch (const json::exception& error) {
      result.skipped.push_back("entry " + std::to_string(index) + ": " +
                               withoutExceptionTag(error.what()));
    }
    ++index;
  }
  return result;
}

}  // namespace

bool isCuttingTool(const ToolRecord& tool) {
  return tool.type != "holder" && tool.type != "probe";
}

const char* unitSymbol(ToolUnit unit) {
  return unit == ToolUnit::Inches ? "in" : "mm";
}

ToolLibraryParse parseToolLibrary(std::string_view text) noexcept {
  try {
    return parseChecked(text);
  } catch (const std::exception& error) {
    // Out of memory on a giant file, mostly; the library is then unreadable, not the host.
    try {
      return notALibrary(std::string("could not be read: ") + error.what());
    } catch (...) {
      return {};
    }
  }
}

ToolLibraryParse readToolLibraryFile(const std::filesystem::path& file) noexcept {
  try {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
      return notALibrary(std::filesystem::exists(file, error) ? "not a regular file"
                                                              : "no such file");
    }
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
      return notALibrary("cannot be read: " + error.message());
    }
    if (size > kMaxLibraryFileBytes) {
      return notALibrary("larger than " + std::to_string(kMaxLibraryFileBytes) + " bytes");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      return notALibrary("cannot be opened");
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
      return notALibrary("cannot be read");
    }
    return parseToolLibrary(text.str());
  } catch (const std::exception& error) {
    try {
      return notALibrary(std::string("could not be read: ") + error.what());
    } catch (...) {
      return {};
    }
  }
}

}  // namespace host::cam::tools
