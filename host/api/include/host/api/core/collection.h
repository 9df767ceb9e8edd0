#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "host/api/core/base.h"

namespace host::core {

// A read-only, cheaply copyable list of host objects, as the host's typed collections
// (BRepFaces, BRepEdges, Setups, ...) present them: `count`, `item` and iteration.
template <class T>
class Collection {
 public:
  Collection() : items_(std::make_shared<const std::vector<Ptr<T>>>()) {}
  explicit Collection(std::vector<Ptr<T>> items)
      : items_(std::make_shared<const std::vector<Ptr<T>>>(std::move(items))) {}

  std::size_t count() const { return items_->size(); }
  // Null when `index` is out of range, as the host answers.
  Ptr<T> item(std::size_t index) const {
    return index < items_->size() ? (*items_)[index] : nullptr;
  }
  auto begin() const { return items_->begin(); }
  auto end() const { return items_->end(); }
  const std::vector<Ptr<T>>& items() const { return *items_; }

 private:
  std::shared_ptr<const std::vector<Ptr<T>>> items_;
};

}  // namespace host::core
