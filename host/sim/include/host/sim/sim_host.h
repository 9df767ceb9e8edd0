#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/api/adsk.h"
#include "host/sim/documents.h"
#include "host/sim/driver.h"
#include "host/sim/found_holes.h"

namespace host::sim {

// What the host's user interface offers at start.
struct SimHostOptions {
  // The CAM workspace "CAMEnvironment".
  bool camWorkspace = true;
  // Its tab "CAMMillingTab" (only with the workspace).
  bool millingTab = true;
};

// An add-in plug-in could not be loaded: its folder or file is missing, the file is not a
// shared object, or it lacks the entry `run` / `stop`. The message says which and why.
class AddInLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The simulated host application. Constructing it starts the host: it registers itself so
// that `Application::get()`, `CAMManager::get()` and `doEvents()` reach it, and installs the
// host-call guard. Destroying it stops a loaded add-in and clears the registry. One host runs
// at a time; a second one is a std::logic_error.
class SimHost {
 public:
  explicit SimHost(SimHostOptions options = {});
  ~SimHost();
  SimHost(const SimHost&) = delete;
  SimHost& operator=(const SimHost&) = delete;

  // The person at the keyboard.
  Driver& driver() { return driver_; }

  core::Ptr<core::Application> application() const;
  core::Ptr<core::UserInterface> userInterface() const;

  // ---- Documents ------------------------------------------------------------------------
  // Opens a document holding `models` (bodies and occurrences) and brings it to the front.
  // Setups are added with `SimDocument::addSetup`.
  core::Ptr<SimDocument> openDocument(const std::string& name,
                                      std::vector<core::Ptr<core::Base>> models,
                                      bool withCam = true);
  // Imports a STEP file (host::occt::importStep) into a new document named after the file
  // (its stem) with one active setup "Setup1" that machines all of the file's models. The WCS
  // is the model coordinate system unless given: with only `zAxis` given, X is the model X
  // axis projected onto the plane normal to Z, or the model Y axis projected when Z is closer
  // to model X than to model Y. With only `xAxis` given, Z is the model Z axis. A missing or
  // unreadable file throws the importer's error, which names the file. A partial import puts
  // one console line per piece it left out ("Import of part.stp: Body2: faces left unmerged
  // (...)").
  core::Ptr<SimDocument> openStep(const std::filesystem::path& file,
                                  std::optional<core::Point3D> origin = std::nullopt,
                                  std::optional<core::Vector3D> zAxis = std::nullopt,
                                  std::optional<core::Vector3D> xAxis = std::nullopt);
  // Closes the document in front; the previously opened one comes to the front.
  void closeDocument();
  // Brings an open document to the front.
  void activateDocument(const core::Ptr<SimDocument>& document);
  core::Ptr<SimDocument> activeDocument() const;

  // ---- Add-ins --------------------------------------------------------------------------
  // Loads `<folder>/lib<folder name>.so` and calls its `extern "C" bool run(const char*)`
  // with the context {"IsApplicationStartup":false} (or true). One add-in at a time. Throws
  // AddInLoadError when the plug-in cannot be loaded; an exception escaping `run` is recorded
  // in the driver's `uncaughtErrors()`. Returns what `run` returned (false when it threw).
  bool loadAddIn(const std::filesystem::path& folder, bool applicationStartup = false);
  // Calls the add-in's `stop` with {"IsApplicationClosing":false}, closes an open dialog and
  // unloads the plug-in. When the add-in left command definitions behind (its handlers may
  // still hang on them), its library stays mapped until the host ends and a host note says
  // so. Nothing happens when no add-in is loaded.
  void unloadAddIn();
  bool hasAddIn() const;
  // Asks the loaded add-in which holes it finds in the active setup of the document in front,
  // through its `found_holes` entry, in the add-in's order. Throws FoundHolesError when it
  // cannot tell (see there).
  std::vector<FoundHole> foundHoles();

 private:
  friend class Driver;
  std::shared_ptr<HostState> state_;
  Driver driver_;
};

}  // namespace host::sim
