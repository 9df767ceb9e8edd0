#pragma once

#include "host/api/adsk.h"

namespace vantor {

// Answers the press of any of the three buttons (one object is shared by all three
// definitions): subscribes a fresh execute handler to the new command, then builds the dialog
// of the command that was pressed.
class CommandCreatedEventHandler : public host::core::CommandCreatedEventHandler {
 public:
  CommandCreatedEventHandler() = default;
  void notify(const host::core::Ptr<host::core::CommandCreatedEventArgs>& args) override;
};

}  // namespace vantor
