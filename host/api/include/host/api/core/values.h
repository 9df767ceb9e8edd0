#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/api/core/base.h"

namespace host::core {

// A list of host objects of any kind that the add-in builds and hands to the host
// (operations to generate) or that the host hands out (a setup's models).
class ObjectCollection {
 public:
  static ObjectCollection create() { return {}; }

  bool add(const Ptr<Base>& item);
  std::size_t count() const { return items_.size(); }
  // Null when `index` is out of range.
  Ptr<Base> item(std::size_t index) const;
  bool removeByIndex(std::size_t index);
  void clear() { items_.clear(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<Ptr<Base>> items_;
};

enum class ValueTypes { BooleanValueType, ObjectValueType, RealValueType, StringValueType };

// A value handed to the host: a real (lengths in centimetres), a text, or a boolean.
class ValueInput {
 public:
  static ValueInput createByReal(double value);
  static ValueInput createByString(const std::string& value);
  static ValueInput createByBoolean(bool value);

  ValueTypes valueType() const { return type_; }
  double realValue() const { return real_; }
  const std::string& stringValue() const { return text_; }
  bool booleanValue() const { return boolean_; }

 private:
  ValueTypes type_ = ValueTypes::RealValueType;
  double real_ = 0.0;
  std::string text_;
  bool boolean_ = false;
};

// A host URL such as "toollibraryroot://Local/Shop/Drills.json".
class URL {
 public:
  // Null when the text is not a URL (no "scheme://").
  static Ptr<URL> create(const std::string& text);
  explicit URL(std::string text) : text_(std::move(text)) {}

  const std::string& toString() const { return text_; }
  // The part before "://".
  std::string scheme() const;
  // The part after "://".
  std::string path() const;

 private:
  std::string text_;
};

}  // namespace host::core
