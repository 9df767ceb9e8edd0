#pragma once

#include "host/api/adsk.h"

namespace vantor {

// Answers every change a person makes in the Hole Maker and material dialogs. It keeps no state:
// each event is answered from the command the changed input belongs to.
class InputChangedHandler : public host::core::InputChangedEventHandler {
 public:
  InputChangedHandler() = default;
  void notify(const host::core::Ptr<host::core::InputChangedEventArgs>& args) override;
};

}  // namespace vantor
