#include "tool_parameters.h"

#include <cmath>
#include <utility>
#include <vector>

#include "host/api/core/host_call.h"
#include "host/api/core/host_error.h"
#include "number_text.h"

namespace host::cam::tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

[[noreturn]] void refuseChange(const std::string& parameter, const char* where) {
  throw core::HostError("The tool parameter '" + parameter + "' is read-only.", where);
}

class ReadOnlyFloat : public FloatParameterValue {
 public:
  ReadOnlyFloat(std::string parameter, double value)
      : parameter_(std::move(parameter)), value_(value) {}
  ParameterValueTypes valueType() const override {
    return ParameterValueTypes::FloatParameterValueType;
  }
  double value() const override {
    core::hostCall("FloatParameterValue.value");
    return value_;
  }
  void value(double) override {
    core::hostCall("FloatParameterValue.value");
    refuseChange(parameter_, "FloatParameterValue.value");
  }

 private:
  std::string parameter_;
  double value_;
};

class ReadOnlyInteger : public IntegerParameterValue {
 public:
  ReadOnlyInteger(std::string parameter, std::int64_t value)
      : parameter_(std::move(parameter)), value_(value) {}
  ParameterValueTypes valueType() const override {
    return ParameterValueTypes::IntegerParameterValueType;
  }
  std::int64_t value() const override {
    core::hostCall("IntegerParameterValue.value");
    return value_;
  }
  void value(std::int64_t) override {
    core::hostCall("IntegerParameterValue.value");
    refuseChange(parameter_, "IntegerParameterValue.value");
  }

 private:
  std::string parameter_;
  std::int64_t value_;
};

class ReadOnlyString : public StringParameterValue {
 public:
  ReadOnlyString(std::string parameter, std::string value)
      : parameter_(std::move(parameter)), value_(std::move(value)) {}
  ParameterValueTypes valueType() const override {
    return ParameterValueTypes::StringParameterValueType;
  }
  std::string value() const override {
    core::hostCall("StringParameterValue.value");
    return value_;
  }
  void value(const std::string&) override {
    core::hostCall("StringParameterValue.value");
    refuseChange(parameter_, "StringParameterValue.value");
  }

 private:
  std::string parameter_;
  std::string value_;
};

class ReadOnlyParameter : public CAMParameter {
 public:
  ReadOnlyParameter(std::string name, std::string expression, Ptr<ParameterValue> value)
      : name_(std::move(name)), expression_(std::move(expression)), value_(std::move(value)) {}

  std::string name() const override {
    core::hostCall("CAMParameter.name");
    return name_;
  }
  std::string expression() const override {
    core::hostCall("CAMParameter.expression");
    return expression_;
  }
  void expression(const std::string& newExpression) override {
    core::hostCall("CAMParameter.expression");
    throw core::HostError("The tool parameter '" + name_ + "' is read-only; cannot set it to '" +
                              newExpression + "'.",
                          "CAMParameter.expression");
  }
  Ptr<ParameterValue> value() const override {
    core::hostCall("CAMParameter.value");
    return value_;
  }
  bool isEnabled() const override {
    core::hostCall("CAMParameter.isEnabled");
    return true;
  }

  // The name for the host's own lookups, which are no calls of the add-in.
  const std::string& nameOfParameter() const { return name_; }

 private:
  std::string name_;
  std::string expression_;
  Ptr<ParameterValue> value_;
};

class ToolParameters : public CAMParameters {
 public:
  explicit ToolParameters(std::vector<Ptr<ReadOnlyParameter>> parameters)
      : parameters_(std::move(parameters)) {}

  std::size_t count() const override {
    core::hostCall("CAMParameters.count");
    return parameters_.size();
  }
  Ptr<CAMParameter> item(std::size_t index) const override {
    core::hostCall("CAMParameters.item");
    return index < parameters_.size() ? parameters_[index] : nullptr;
  }
  Ptr<CAMParameter> itemByName(const std::string& name) const override {
    core::hostCall("CAMParameters.itemByName");
    for (const auto& parameter : parameters_) {
      if (parameter->nameOfParameter() == name) {
        return parameter;
      }
    }
    return nullptr;
  }

 private:
  std::vector<Ptr<ReadOnlyParameter>> parameters_;
};

// Collects a tool's parameters in a fixed order.
class ParameterList {
 public:
  explicit ParameterList(ToolUnit unit) : unit_(unit) {}

  void text(const char* name, const std::string& value) {
    add(name, "'" + value + "'", std::make_shared<ReadOnlyString>(name, value));
  }
  void whole(const char* name, const std::optional<std::int64_t>& value) {
    if (value) {
      add(name, std::to_string(*value), std::make_shared<ReadOnlyInteger>(name, *value));
    }
  }
  void length(const char* name, const std::optional<double>& cm) {
    if (cm) {
      const double inUnit = unit_ == ToolUnit::Inches ? *cm / 2.54 : *cm * 10.0;
      add(name, displayNumberText(inUnit) + " " + unitSymbol(unit_),
          std::make_shared<ReadOnlyFloat>(name, *cm));
    }
  }
  void angle(const char* name, const std::optional<double>& rad) {
    if (rad) {
      add(name, displayNumberText(*rad * 180.0 / kPi) + " deg",
          std::make_shared<ReadOnlyFloat>(name, *rad));
    }
  }

  std::vector<Ptr<ReadOnlyParameter>> take() { return std::move(parameters_); }

 private:
  void add(const char* name, std::string expression, Ptr<ParameterValue> value) {
    parameters_.push_back(
        std::make_shared<ReadOnlyParameter>(name, std::move(expression), std::move(value)));
  }

  ToolUnit unit_;
  std::vector<Ptr<ReadOnlyParameter>> parameters_;
};

}  // namespace

Ptr<CAMParameters> makeToolParameters(const ToolRecord& tool) {
  ParameterList list(tool.unit);
  list.text("tool_type", tool.type);
  list.text("tool_unit", tool.unit == ToolUnit::Inches ? "inches" : "millimeters");
  list.whole("tool_number", tool.number);
  list.whole("tool_lengthOffset", tool.lengthOffset);
  list.whole("tool_diameterOffset", tool.diameterOffset);
  list.text("tool_description", tool.description);
  list.text("tool_productId", tool.productId);
  list.text("tool_vendor", tool.vendor);
  list.length("tool_diameter", tool.diameter);
  list.whole("tool_numberOfFlutes", tool.flutes);
  list.length("tool_threadPitch", tool.threadPitch);
  list.length("tool_threadPitchMin", tool.threadPitchMin);
  list.length("tool_threadPitchMax", tool.threadPitchMax);
  list.length("tool_fluteLength", tool.fluteLength);
  list.length("tool_overallLength", tool.overallLength);
  list.length("tool_bodyLength", tool.bodyLength);
  list.length("tool_shoulderLength", tool.shoulderLength);
  list.length("tool_shaftDiameter", tool.shaftDiameter);
  list.length("tool_cornerRadius", tool.cornerRadius);
  list.length("tool_tipDiameter", tool.tipDiameter);
  list.angle("tool_pointAngle", tool.pointAngle);
  list.angle("tool_taperAngle", tool.taperAngle);
  return std::make_shared<ToolParameters>(list.take());
}

}  // namespace host::cam::tools
