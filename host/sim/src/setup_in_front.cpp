#include "setup_in_front.h"

namespace host::sim {

core::Ptr<SimSetup> setupInFront(const HostState& state, const std::string& setupName) {
  if (state.documents.empty() || !state.documents.back()->cam()) {
    return nullptr;
  }
  for (const auto& setup : state.documents.back()->cam()->setupList()) {
    const bool wanted = setupName.empty() ? setup->isActive() : setup->name() == setupName;
    if (wanted) {
      return setup;
    }
  }
  return nullptr;
}

}  // namespace host::sim
