#pragma once

#include <deque>
#include <string>
#include <vector>

#include "host/api/core/user_interface.h"

namespace host::sim {

// How the person answers a message box: a lone OK box gets OK without touching the queue; a
// question takes the oldest queued answer when it is one of the box's buttons. Without a
// fitting answer the host picks the safe one (No for Yes/No, else Cancel) and says so in
// `notes`.
core::DialogResults answerMessageBox(core::MessageBoxButtonTypes buttons, const std::string& text,
                                     std::deque<core::DialogResults>& queue,
                                     std::vector<std::string>& notes);

}  // namespace host::sim
