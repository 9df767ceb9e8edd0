#pragma once

// The host answers "nothing" with a null handle. Where the add-in cannot go on without the
// object, `checked` turns that null into an exception, so the failure ends in the caller's
// catch-all with a readable description instead of a crash.

#include <stdexcept>
#include <string>
#include <string_view>

#include "host/api/core/base.h"

namespace vantor {

template <class T>
const host::core::Ptr<T>& checked(const host::core::Ptr<T>& object, std::string_view what) {
  if (!object) {
    throw std::runtime_error(std::string(what) + " returned nothing");
  }
  return object;
}

}  // namespace vantor
