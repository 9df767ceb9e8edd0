#pragma once

// Starting and stopping the add-in: its three command buttons in its own panel on the Milling
// tab of the CAM workspace, and the handler that answers all three.

#include <string>

namespace vantor {

// Registers the commands and places the buttons. Reports every failure in a message box;
// nothing escapes. `context` comes from the host and is not read.
void start_addin(const std::string& context);

// Releases the handlers and removes the commands and the panel. Reports every failure in a
// message box; nothing escapes. `context` comes from the host and is not read.
void stop_addin(const std::string& context);

}  // namespace vantor
