#include "host/api/core/values.h"

#include "host/api/core/host_call.h"

namespace host::core {

bool ObjectCollection::add(const Ptr<Base>& item) {
  if (!item) {
    return false;
  }
  items_.push_back(item);
  return true;
}

Ptr<Base> ObjectCollection::item(std::size_t index) const {
  return index < items_.size() ? items_[index] : nullptr;
}

bool ObjectCollection::removeByIndex(std::size_t index) {
  if (index >= items_.size()) {
    return false;
  }
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

ValueInput ValueInput::createByReal(double value) {
  ValueInput input;
  input.type_ = ValueTypes::RealValueType;
  input.real_ = value;
  return input;
}

ValueInput ValueInput::createByString(const std::string& value) {
  ValueInput input;
  input.type_ = ValueTypes::StringValueType;
  input.text_ = value;
  return input;
}

ValueInput ValueInput::createByBoolean(bool value) {
  ValueInput input;
  input.type_ = ValueTypes::BooleanValueType;
  input.boolean_ = value;
  return input;
}

Ptr<URL> URL::create(const std::string& text) {
  hostCall("URL.create");
  const auto separator = text.find("://");
  if (separator == std::string::npos || separator == 0) {
    return nullptr;
  }
  return std::make_shared<URL>(text);
}

std::string URL::scheme() const {
  return text_.substr(0, text_.find("://"));
}

std::string URL::path() const {
  const auto separator = text_.find("://");
  return separator == std::string::npos ? std::string() : text_.substr(separator + 3);
}

}  // namespace host::core
