#pragma once

// A tool as a host library entry gives it, built in the test: the simulated host's tool
// libraries read files this test does not need, and the toolpath engine only reads a tool's
// parameters.

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/api/adsk.h"

namespace toolpath_test {

using host::core::Ptr;

template <typename Base, typename T, host::cam::ParameterValueTypes kind>
class Value : public Base {
 public:
  explicit Value(T value) : value_(std::move(value)) {}
  std::string objectType() const override { return "LibraryToolValue"; }
  host::cam::ParameterValueTypes valueType() const override { return kind; }
  T value() const override { return value_; }
  // Text values are set by reference, numbers by value, as the API declares them.
  void value(std::conditional_t<std::is_same_v<T, std::string>, const T&, T> newValue) override {
    value_ = newValue;
  }

 private:
  T value_;
};
using RealValue = Value<host::cam::FloatParameterValue, double,
                        host::cam::ParameterValueTypes::FloatParameterValueType>;
using WholeValue = Value<host::cam::IntegerParameterValue, std::int64_t,
                         host::cam::ParameterValueTypes::IntegerParameterValueType>;
using TextValue = Value<host::cam::StringParameterValue, std::string,
                        host::cam::ParameterValueTypes::StringParameterValueType>;

class ToolParameter : public host::cam::CAMParameter {
 public:
  ToolParameter(std::string name, Ptr<host::cam::ParameterValue> value)
      : name_(std::move(name)), value_(std::move(value)) {}
  std::string objectType() const override { return "CAMParameter"; }
  std::string name() const override { return name_; }
  std::string expression() const override { return ""; }
  void expression(const std::string&) override {}
  Ptr<host::cam::ParameterValue> value() const override { return value_; }
  bool isEnabled() const override { return true; }

 private:
  std::string name_;
  Ptr<host::cam::ParameterValue> value_;
};

class ToolParameters : public host::cam::CAMParameters {
 public:
  std::string objectType() const override { return "CAMParameters"; }
  std::size_t count() const override { return items.size(); }
  Ptr<host::cam::CAMParameter> item(std::size_t index) const override {
    return index < items.size() ? items[index] : nullptr;
  }
  Ptr<host::cam::CAMParameter> itemByName(const std::string& name) const override {
    for (const auto& item : items) {
      if (item->name() == name)
        return item;
    }
    return nullptr;
  }
  std::vector<Ptr<host::cam::CAMParameter>> items;
};

class LibraryTool : public host::cam::Tool {
 public:
  std::string objectType() const override { return "Tool"; }
  std::string name() const override { return name_; }
  Ptr<host::cam::CAMParameters> parameters() const override { return parameters_; }

  // Diameter and pitch in mm, tip angle in degrees (0: none given), as a library lists them.
  static Ptr<host::cam::Tool> make(const std::string& type, long long number, double diameterMm,
                                   double tipAngleDeg = 0.0, double pitchMm = 0.0) {
    auto tool = std::make_shared<LibraryTool>();
    tool->name_ = type + " " + std::to_string(diameterMm);
    auto& items = tool->parameters_->items;
    items.push_back(
        std::make_shared<ToolParameter>("tool_type", std::make_shared<TextValue>(type)));
    items.push_back(
        std::make_shared<ToolParameter>("tool_number", std::make_shared<WholeValue>(number)));
    items.push_back(std::make_shared<ToolParameter>(
        "tool_diameter", std::make_shared<RealValue>(diameterMm / 10.0)));
    items.push_back(
        std::make_shared<ToolParameter>("tool_numberOfFlutes", std::make_shared<WholeValue>(2)));
    if (tipAngleDeg > 0.0) {
      items.push_back(std::make_shared<ToolParameter>(
          "tool_tipAngle", std::make_shared<RealValue>(tipAngleDeg * std::numbers::pi / 180.0)));
    }
    if (pitchMm > 0.0) {
      items.push_back(std::make_shared<ToolParameter>("tool_threadPitch",
                                                      std::make_shared<RealValue>(pitchMm / 10.0)));
    }
    return tool;
  }

 private:
  std::string name_;
  std::shared_ptr<ToolParameters> parameters_ = std::make_shared<ToolParameters>();
};

}  // namespace toolpath_test
