#pragma once

#include <functional>

#include "host/api/core/base.h"

namespace host::cam {
class CAMManager;
}

namespace host::core {

class Application;

// Host side: how the statics of the API (`Application::get`, `CAMManager::get`, `doEvents`)
// reach the running host. The host registers itself when it starts and clears the registry
// when it shuts down. Add-ins never call these.
struct HostRegistry {
  Ptr<Application> application;
  Ptr<cam::CAMManager> camManager;
  std::function<void()> doEvents;
};

void registerHost(HostRegistry registry);
void clearHost();

}  // namespace host::core
