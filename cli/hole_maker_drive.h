#pragma once

// One Hole Maker run in the simulated host, driven as a person would: open the part, press
// "Hole Maker", pick the material and the library, tick what was asked for, pick the thread
// sizes, type the diameters as given, press OK and wait for the toolpaths. Then the setup's
// operation tree goes to stdout (and to a JSON file when asked), then the setup sheet; the
// G-code program, the hole map and the HTML setup sheet go to files when asked.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "cli_context.h"
#include "host/post/machine_definition.h"
#include "part_opening.h"

namespace vantor::cli {

struct HoleMakerRequest {
  std::filesystem::path part;
  std::filesystem::path addin_dir;
  PartPlacement placement;
  std::string library;
  std::string material;
  bool drilling = false;
  bool tapping = false;
  // Min and max thread size, designations as the dialog lists them.
  std::optional<std::pair<std::string, std::string>> thread_cut;
  // Roughing and finishing end mill diameters, as typed.
  std::optional<std::pair<std::string, std::string>> bore;
  // Chamfer spot drill diameter, as typed.
  std::optional<std::string> chamfer;
  std::optional<std::filesystem::path> json_file;
  // The G-code program and the hole map, when asked for.
  std::optional<std::filesystem::path> post_file;
  std::optional<std::filesystem::path> svg_file;
  // The machine the program is for.
  host::post::MachineDefinition machine;
  // The HTML setup sheet, when asked for.
  std::optional<std::filesystem::path> sheet_file;
  // Check the toolpaths against the part before the program is written.
  bool verify = true;
};

// Exit codes: EXIT_OK when the run completed ("Hole Maker completed: ...", every toolpath
// valid), EXIT_ADDIN_ERROR when the add-in refused or reported an error, some operation has no
// valid toolpath (the add-in's final message names them) or the waiting was cancelled, EXIT_USAGE
// when the part cannot be read or a material, library or thread size is not in the dialog's lists
// (one line on stderr naming those that are).
int run_hole_maker_on_part(const HoleMakerRequest& request);

}  // namespace vantor::cli
