#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/api/core/base.h"

namespace host::cam {

using core::Ptr;

// What kind of value a parameter holds.
enum class ParameterValueTypes {
  FloatParameterValueType,
  IntegerParameterValueType,
  BooleanParameterValueType,
  StringParameterValueType,
  ChoiceParameterValueType,
  CadObjectParameterValueType
};

// The evaluated value of a parameter. Each kind has its own subclass; `cast` picks it.
class ParameterValue : public core::Base {
 public:
  ~ParameterValue() override;
  virtual ParameterValueTypes valueType() const = 0;
};

// A number in the parameter's own unit: lengths in cm, angles in rad, times in s, spindle
// speeds in rpm, feeds per revolution in cm, feed rates in cm/min.
class FloatParameterValue : public ParameterValue {
 public:
  ~FloatParameterValue() override;
  std::string objectType() const override;
  static Ptr<FloatParameterValue> cast(const Ptr<core::Base>& object) {
    return core::castTo<FloatParameterValue>(object);
  }
  virtual double value() const = 0;
  // Writes the number as the expression "<value> <unit>". Throws HostError when read-only.
  virtual void value(double newValue) = 0;
};

class IntegerParameterValue : public ParameterValue {
 public:
  ~IntegerParameterValue() override;
  std::string objectType() const override;
  static Ptr<IntegerParameterValue> cast(const Ptr<core::Base>& object) {
    return core::castTo<IntegerParameterValue>(object);
  }
  virtual std::int64_t value() const = 0;
  virtual void value(std::int64_t newValue) = 0;
};

class BooleanParameterValue : public ParameterValue {
 public:
  ~BooleanParameterValue() override;
  std::string objectType() const override;
  static Ptr<BooleanParameterValue> cast(const Ptr<core::Base>& object) {
    return core::castTo<BooleanParameterValue>(object);
  }
  virtual bool value() const = 0;
  virtual void value(bool newValue) = 0;
};

class StringParameterValue : public ParameterValue {
 public:
  ~StringParameterValue() override;
  std::string objectType() const override;
  static Ptr<StringParameterValue> cast(const Ptr<core::Base>& object) {
    return core::castTo<StringParameterValue>(object);
  }
  virtual std::string value() const = 0;
  virtual void value(const std::string& newValue) = 0;
};

// One of a fixed list of named values, e.g. a drilling cycle.
class ChoiceParameterValue : public ParameterValue {
 public:
  ~ChoiceParameterValue() override;
  std::string objectType() const override;
  static Ptr<ChoiceParameterValue> cast(const Ptr<core::Base>& object) {
    return core::castTo<ChoiceParameterValue>(object);
  }
  virtual std::string value() const = 0;
  // Throws HostError for a value the parameter does not allow.
  virtual void value(const std::string& newValue) = 0;
  // The allowed values, in the host's order.
  virtual std::vector<std::string> possibleValues() const = 0;
};

// The geometry an operation machines: faces (fusion::BRepFace), edges or bodies.
class CadObjectParameterValue : public ParameterValue {
 public:
  ~CadObjectParameterValue() override;
  std::string objectType() const override;
  static Ptr<CadObjectParameterValue> cast(const Ptr<core::Base>& object) {
    return core::castTo<CadObjectParameterValue>(object);
  }
  virtual std::vector<Ptr<core::Base>> value() const = 0;
  // Throws HostError for a null entry or an object of a kind the parameter does not take.
  virtual void value(const std::vector<Ptr<core::Base>>& newValue) = 0;
};

// One named parameter of an operation, an operation input or a tool.
class CAMParameter : public core::Base {
 public:
  ~CAMParameter() override;
  std::string objectType() const override;

  // The host's name, e.g. "tool_spindleSpeed".
  virtual std::string name() const = 0;
  // The text the value was set from, e.g. "0.09 mm", "'drilling'", "true".
  virtual std::string expression() const = 0;
  // Sets and evaluates an expression. A number may carry a unit of the parameter's kind (a
  // bare number is taken in the parameter's own unit); a choice is a quoted allowed value; a
  // boolean is true or false. Anything else throws HostError naming the parameter and the
  // expression; the parameter then keeps its earlier value.
  virtual void expression(const std::string& newExpression) = 0;
  // The evaluated value; cast it to its kind (FloatParameterValue::cast ...).
  virtual Ptr<ParameterValue> value() const = 0;
  virtual bool isEnabled() const = 0;
};

class CAMParameters : public core::Base {
 public:
  ~CAMParameters() override;
  std::string objectType() const override;

  virtual std::size_t count() const = 0;
  // Null when out of range.
  virtual Ptr<CAMParameter> item(std::size_t index) const = 0;
  // The parameter of that name, or null when the object has none.
  virtual Ptr<CAMParameter> itemByName(const std::string& name) const = 0;
};

}  // namespace host::cam
