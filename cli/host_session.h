#pragma once

// The simulated host as this program runs it: started, with everything a person would see
// (message boxes, console lines, progress) echoed to stderr as it happens, and the add-in
// loaded from its folder.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "host/sim/sim_host.h"

namespace vantor::cli {

// Where the add-in puts its buttons.
inline const std::string CAM_WORKSPACE_ID = "CAMEnvironment";
inline const std::string ADDIN_PANEL_ID = "OstrelToolsPanel_v1";

// How a session shows what the person saw as it happens.
using TranscriptPrinter = std::function<void(const host::sim::TranscriptEntry&)>;

// One line on stderr per entry, progress values included.
void print_every_entry(const host::sim::TranscriptEntry& entry);

class HostSession {
 public:
  explicit HostSession(TranscriptPrinter printer = print_every_entry);

  host::sim::SimHost& host() { return host_; }
  host::sim::Driver& driver() { return host_.driver(); }

  // Loads the add-in as the host's add-in dialog does. False, after one line on stderr, when
  // the host cannot load it at all.
  bool load_addin(const std::filesystem::path& folder);

  // The id of the add-in's visible panel button with this name, if there is one.
  std::optional<std::string> button_id(const std::string& name);

  // The active setup of the document in front, or null.
  host::core::Ptr<host::sim::SimSetup> active_setup();

  // Whether the add-in has shown a message box or let an exception escape so far.
  bool addin_reported_error();

 private:
  host::sim::SimHost host_;
};

// Runs the program's last step, `run`, in a session that is never taken apart: its documents
// and bodies go with the process (see keep_until_process_end). The add-in is stopped when `run`
// returns, as the session's end would stop it. Returns what `run` returns.
int run_in_lasting_session(const std::function<int(HostSession&)>& run);

}  // namespace vantor::cli
