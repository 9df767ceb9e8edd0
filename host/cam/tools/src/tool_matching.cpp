#include "host/cam/tool_matching.h"

#include <cmath>

#include "host/api/core/host_error.h"

namespace host::cam::tools {

namespace {

const char* kindName(core::ValueTypes type) {
  switch (type) {
    case core::ValueTypes::BooleanValueType:
      return "a boolean";
    case core::ValueTypes::ObjectValueType:
      return "an object";
    case core::ValueTypes::RealValueType:
      return "a real";
    case core::ValueTypes::StringValueType:
      return "a text";
  }
  return "an unknown kind of value";
}

double checkedLength(const std::string& name, const core::ValueInput& value, const char* where) {
  if (value.valueType() != core::ValueTypes::RealValueType) {
    throw core::HostError("The tool query criterion '" + name + "' takes a length in cm, not " +
                              kindName(value.valueType()) + ".",
                          where);
  }
  if (!std::isfinite(value.realValue())) {
    throw core::HostError("The tool query criterion '" + name + "' takes a finite length.", where);
  }
  return value.realValue();
}

bool lengthsMeet(double a, double b) {
  return std::fabs(a - b) <= kToolLengthTolerance;
}

}  // namespace

ToolCriterion checkedCriterion(const std::string& name, const core::ValueInput& value,
                               const char* where) {
  ToolCriterion criterion;
  if (name == "tool_type") {
    if (value.valueType() != core::ValueTypes::StringValueType) {
      throw core::HostError("The tool query criterion 'tool_type' takes a text, not " +
                                std::string(kindName(value.valueType())) + ".",
                            where);
    }
    criterion.kind = ToolCriterion::Kind::Type;
    criterion.type = value.stringValue();
  } else if (name == "tool_diameter") {
    criterion.kind = ToolCriterion::Kind::Diameter;
    criterion.length = checkedLength(name, value, where);
  } else if (name == "tool_threadPitch") {
    criterion.kind = ToolCriterion::Kind::ThreadPitch;
    criterion.length = checkedLength(name, value, where);
  } else {
    throw core::HostError("Unknown tool query criterion '" + name + "'.", where);
  }
  return criterion;
}

ToolMatchKey matchKeyOf(const ToolRecord& tool) {
  return {.type = tool.type,
          .cutting = isCuttingTool(tool),
          .diameter = tool.diameter,
          .threadPitch = tool.threadPitch,
          .threadPitchMin = tool.threadPitchMin,
          .threadPitchMax = tool.threadPitchMax};
}

bool meetsCriterion(const ToolMatchKey& tool, const ToolCriterion& criterion) {
  switch (criterion.kind) {
    case ToolCriterion::Kind::Type:
      return tool.type == criterion.type;
    case ToolCriterion::Kind::Diameter:
      return tool.cutting && tool.diameter && lengthsMeet(*tool.diameter, criterion.length);
    case ToolCriterion::Kind::ThreadPitch:
      if (!tool.cutting) {
        return false;
      }
      if (tool.threadPitch && lengthsMeet(*tool.threadPitch, criterion.length)) {
        return true;
      }
      return tool.threadPitchMin && tool.threadPitchMax &&
             criterion.length >= *tool.threadPitchMin - kToolLengthTolerance &&
             criterion.length <= *tool.threadPitchMax + kToolLengthTolerance;
  }
  return false;
}

}  // namespace host::cam::tools
