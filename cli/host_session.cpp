#include "host_session.h"

#include <iostream>

namespace vantor::cli {

HostSession::HostSession() {
  // stderr is unbuffered, so the lines interleave with the host's in the order they happened.
  driver().onTranscript([](const host::sim::TranscriptEntry& entry) {
    std::cerr << host::sim::describe(entry) << '\n';
  });
}

bool HostSession::load_addin(const std::filesystem::path& folder) {
  try {
    host_.loadAddIn(folder);
    return true;
  } catch (const host::sim::AddInLoadError& error) {
    std::cerr << "vantor: cannot load the add-in: " << error.what() << '\n';
    return false;
  }
}

std::optional<std::string> HostSession::button_id(const std::string& name) {
  for (const auto& button : driver().panelButtons(CAM_WORKSPACE_ID, ADDIN_PANEL_ID)) {
    if (button.name == name && button.isVisible) {
      return button.id;
    }
  }
  return std::nullopt;
}

bool HostSession::addin_reported_error() {
  auto& driver = host_.driver();
  return !driver.messageBoxes().empty() || !driver.uncaughtErrors().empty();
}

}  // namespace vantor::cli
