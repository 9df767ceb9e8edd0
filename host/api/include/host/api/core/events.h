#pragma once

#include <memory>
#include <vector>

#include "host/api/core/base.h"

namespace host::core {

// An event that add-in handlers subscribe to. The host keeps only weak references: the add-in
// owns its handler objects and keeps them alive for as long as it wants to be called.
template <class Handler, class Args>
class Event {
 public:
  bool add(const Ptr<Handler>& handler) {
    if (!handler) {
      return false;
    }
    handlers_.push_back(handler);
    return true;
  }
  bool remove(const Ptr<Handler>& handler) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->lock() == handler) {
        handlers_.erase(it);
        return true;
      }
    }
    return false;
  }
  // Host side: calls every live handler synchronously, in subscription order. A handler that
  // throws stops the notification; the host decides what to do with the exception.
  void fire(const Ptr<Args>& args) const {
    const auto snapshot = handlers_;
    for (const auto& weak : snapshot) {
      if (auto handler = weak.lock()) {
        handler->notify(args);
      }
    }
  }
  // Number of subscribed handlers that are still alive.
  std::size_t liveHandlerCount() const {
    std::size_t live = 0;
    for (const auto& weak : handlers_) {
      live += weak.expired() ? 0 : 1;
    }
    return live;
  }

 private:
  std::vector<std::weak_ptr<Handler>> handlers_;
};

}  // namespace host::core
