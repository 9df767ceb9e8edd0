#include "host_session.h"

#include <iostream>
#include <memory>
#include <utility>

#include "process_end.h"

namespace vantor::cli {

void print_every_entry(const host::sim::TranscriptEntry& entry) {
  // stderr is unbuffered, so the lines interleave with the host's in the order they happened.
  std::cerr << host::sim::describe(entry) << '\n';
}

HostSession::HostSession(TranscriptPrinter printer) {
  driver().onTranscript(std::move(printer));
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

host::core::Ptr<host::sim::SimSetup> HostSession::active_setup() {
  const auto document = host_.activeDocument();
  if (document && document->cam()) {
    for (const auto& setup : document->cam()->setupList()) {
      if (setup->isActive()) {
        return setup;
      }
    }
  }
  return nullptr;
}

bool HostSession::addin_reported_error() {
  auto& driver = host_.driver();
  return !driver.messageBoxes().empty() || !driver.uncaughtErrors().empty();
}

int run_in_lasting_session(const std::function<int(HostSession&)>& run) {
  auto session = std::make_shared<HostSession>();
  keep_until_process_end(session);
  const int result = run(*session);
  session->host().unloadAddIn();
  return result;
}

}  // namespace vantor::cli
