#pragma once

#include <memory>
#include <string>

namespace host::core {

// Every object the host hands out is a shared handle; "nothing" is a null handle.
template <class T>
using Ptr = std::shared_ptr<T>;

// Root of all host objects. Collections of mixed objects (a setup's models) hold `Base`
// handles; each type's static `cast` turns one into the concrete handle or null.
class Base {
 public:
  virtual ~Base();
  // The host's name of the object's type, e.g. "adsk::fusion::BRepBody".
  virtual std::string objectType() const = 0;
};

// Downcast helper behind every `T::cast`.
template <class T, class U>
Ptr<T> castTo(const Ptr<U>& object) {
  return std::dynamic_pointer_cast<T>(object);
}

}  // namespace host::core
