#pragma once

#include "host/api/adsk.h"

namespace vantor {

// Answers the dialog's OK button. Each opened dialog gets its own object.
class CommandExecuteHandler : public host::core::CommandEventHandler {
 public:
  CommandExecuteHandler() = default;
  void notify(const host::core::Ptr<host::core::CommandEventArgs>& args) override;
};

}  // namespace vantor
