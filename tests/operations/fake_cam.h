#pragma once

// Stand-ins for an operation input and a library tool, for the few cutting-data cases the
// simulated host cannot produce: an input without feed-per-revolution parameters, a tool of a
// diameter chosen to the last bit, a tool whose flute lookup fails.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/api/adsk.h"

namespace vantor::testing_support {

using host::core::Ptr;

class FakeFloat : public host::cam::FloatParameterValue {
 public:
  explicit FakeFloat(double value) : value_(value) {}
  std::string objectType() const override { return "FakeFloat"; }
  host::cam::ParameterValueTypes valueType() const override {
    return host::cam::ParameterValueTypes::FloatParameterValueType;
  }
  double value() const override { return value_; }
  void value(double newValue) override { value_ = newValue; }

 private:
  double value_;
};

class FakeInteger : public host::cam::IntegerParameterValue {
 public:
  explicit FakeInteger(std::int64_t value) : value_(value) {}
  std::string objectType() const override { return "FakeInteger"; }
  host::cam::ParameterValueTypes valueType() const override {
    return host::cam::ParameterValueTypes::IntegerParameterValueType;
  }
  std::int64_t value() const override { return value_; }
  void value(std::int64_t newValue) override { value_ = newValue; }

 private:
  std::int64_t value_;
};

// A parameter that keeps whatever expression it is given (and a value, for tools).
class FakeParameter : public host::cam::CAMParameter {
 public:
  FakeParameter(std::string name, Ptr<host::cam::ParameterValue> value = nullptr)
      : name_(std::move(name)), value_(std::move(value)) {}
  std::string objectType() const override { return "FakeParameter"; }
  std::string name() const override { return name_; }
  std::string expression() const override { return expression_; }
  void expression(const std::string& newExpression) override { expression_ = newExpression; }
  Ptr<host::cam::ParameterValue> value() const override { return value_; }
  bool isEnabled() const override { return true; }

 private:
  std::string name_;
  Ptr<host::cam::ParameterValue> value_;
  std::string expression_;
};

// Parameters by name; a lookup of `failing_name` throws as a broken host would.
class FakeParameters : public host::cam::CAMParameters {
 public:
  std::string objectType() const override { return "FakeParameters"; }
  std::size_t count() const override { return items_.size(); }
  Ptr<host::cam::CAMParameter> item(std::size_t index) const override {
    return index < items_.size() ? items_[index] : nullptr;
  }
  Ptr<host::cam::CAMParameter> itemByName(const std::string& name) const override {
    if (name == failing_name) {
      throw host::core::HostError("parameter table locked", "CAMParameters.itemByName");
    }
    for (const auto& item : items_) {
      if (item->name() == name) {
        return item;
      }
    }
    return nullptr;
  }

  Ptr<FakeParameter> add(const std::string& name, Ptr<host::cam::ParameterValue> value = nullptr) {
    auto parameter = std::make_shared<FakeParameter>(name, std::move(value));
    items_.push_back(parameter);
    return parameter;
  }
  std::string failing_name;

 private:
  std::vector<Ptr<FakeParameter>> items_;
};

class FakeTool : public host::cam::Tool {
 public:
  explicit FakeTool(std::string name) : name_(std::move(name)) {}
  std::string objectType() const override { return "FakeTool"; }
  std::string name() const override { return name_; }
  Ptr<host::cam::CAMParameters> parameters() const override { return parameters_; }
  const std::shared_ptr<FakeParameters>& fakeParameters() { return parameters_; }

 private:
  std::string name_;
  std::shared_ptr<FakeParameters> parameters_ = std::make_shared<FakeParameters>();
};

class FakeInput : public host::cam::OperationInput {
 public:
  std::string objectType() const override { return "FakeInput"; }
  std::string strategy() const override { return "drill"; }
  Ptr<host::cam::Tool> tool() const override { return tool_; }
  void tool(const Ptr<host::cam::Tool>& newTool) override { tool_ = newTool; }
  std::string displayName() const override { return name_; }
  void displayName(const std::string& newName) override { name_ = newName; }
  Ptr<host::cam::CAMParameters> parameters() const override { return parameters_; }
  const std::shared_ptr<FakeParameters>& fakeParameters() { return parameters_; }

 private:
  Ptr<host::cam::Tool> tool_;
  std::string name_;
  std::shared_ptr<FakeParameters> parameters_ = std::make_shared<FakeParameters>();
};

// A tool with a diameter (cm) and, when given, a flute count.
inline std::shared_ptr<FakeTool> fake_tool(const std::string& name, double diameter_cm) {
  auto tool = std::make_shared<FakeTool>(name);
  tool->fakeParameters()->add("tool_diameter", std::make_shared<FakeFloat>(diameter_cm));
  return tool;
}

}  // namespace vantor::testing_support
