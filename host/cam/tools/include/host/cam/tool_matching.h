#pragma once

// How a tool query compares a library's tools with its criteria.
//
// Lengths meet when they differ by at most kToolLengthTolerance (2 µm). That absorbs the
// rounding of inch sizes written with four decimals (at most 0.00005 in = 1.27 µm) and of
// lengths that went through unit conversions, so a 6.35 mm hole meets a 0.25 in tool, while
// neighbouring sizes of the usual drill series stay apart (6.8 and 6.9 mm; 5.1 mm and the
// number 7 drill of 0.201 in = 5.1054 mm).

#include <optional>
#include <string>

#include "host/api/core/values.h"
#include "host/cam/tool_record.h"

namespace host::cam::tools {

inline constexpr double kToolLengthTolerance = 2e-4;  // cm

// One criterion of a query, checked: its name is known and its value of the right kind.
struct ToolCriterion {
  enum class Kind { Type, Diameter, ThreadPitch };
  Kind kind = Kind::Type;
  std::string type;     // Kind::Type: the type text, matched exactly
  double length = 0.0;  // Kind::Diameter, Kind::ThreadPitch: in cm
};

// "tool_type" takes a text; "tool_diameter" and "tool_threadPitch" a finite real in cm. Any
// other name, or a value of another kind, throws core::HostError reported at `where`.
ToolCriterion checkedCriterion(const std::string& name, const core::ValueInput& value,
                               const char* where);

// What a query compares of one tool, kept apart from the rest of the tool so that a library's
// keys lie side by side in memory and a query over thousands of tools stays a quick scan.
struct ToolMatchKey {
  std::string type;
  bool cutting = true;
  std::optional<double> diameter;
  std::optional<double> threadPitch;
  std::optional<double> threadPitchMin;
  std::optional<double> threadPitchMax;
};
ToolMatchKey matchKeyOf(const ToolRecord& tool);

// Whether the tool meets the criterion. Holders and probes meet a type criterion naming their
// type, never a diameter or pitch. A thread mill with a pitch range meets every pitch inside it.
bool meetsCriterion(const ToolMatchKey& tool, const ToolCriterion& criterion);

}  // namespace host::cam::tools
