#pragma once

// The Hole Maker as a person meets it: the add-in loaded into the simulated host, local tool
// library files below $APPDATA/Autodesk/CAM360/libraries/Local, and user material presets, all
// made by the test in the per-program APPDATA and removed again after each test.

#include <filesystem>
#include <string>
#include <vector>

#include "addin_host_fixture.h"
#include "host/occt/part_builder.h"
#include "host/sim/operation_tree.h"

namespace vantor::testing {

class HoleMakerTest : public AddinHostTest {
 protected:
  void TearDown() override;

  // $APPDATA/Autodesk/CAM360/libraries/Local (not created).
  static std::filesystem::path libraryRoot();
  // Writes a file below the library root (folders made as needed); the content is not read by
  // the dialog.
  void writeLibraryFile(const std::string& relative_path, const std::string& content = "{}");
  // Writes the user material file with this JSON text.
  void writeUserMaterials(const std::string& json);

  // Installs the project's example tool library (examples/tools.json) as "tools.json".
  void installExampleLibrary();
  // Opens `part` in a document whose CAM product has one active setup "Setup1" machining it.
  void openPart(const host::occt::PartBuilder& part);

  // Presses "Hole Maker"; the dialog is expected to open.
  void openHoleMaker();
  // Items of a drop-down of the open dialog.
  std::vector<std::string> items(const std::string& id);
  std::string value(const std::string& id);
  bool shown(const std::string& id);

  // The active setup's operation tree as "Folder/Operation" paths (top-level items by name).
  std::vector<std::string> operationPaths();
};

}  // namespace vantor::testing
