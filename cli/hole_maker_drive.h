#pragma once

// One Hole Maker run in the simulated host, driven as a person would: open the part, press
// "Hole Maker", pick the material and the library, tick what was asked for, pick the thread
// sizes, type the diameters as given, press OK and wait for the toolpaths. Then the setup's
// operation tree goes to stdout (and to a JSON file when asked), then the setup sheet; the
// G-code program, the hole map and the HTML setup sheet go to files when asked.

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "cli_context.h"
#include "host/post/machine_definition.h"
#include "host_session.h"
#include "part_opening.h"

namespace vantor::cli {

struct HoleMakerRequest {
  std::filesystem::path part;
  // One setup per side the part's holes need, instead of the one placed by `placement`.
  bool all_sides = false;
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
  // The holes by side, as `vantor holes --json` prints them (every side with `all_sides`),
  // found in the part as opened, before the Hole Maker runs.
  std::optional<std::filesystem::path> holes_json_file;
  // The G-code program and the hole map, when asked for.
  std::optional<std::filesystem::path> post_file;
  std::optional<std::filesystem::path> svg_file;
  // The machine the program is for.
  host::post::MachineDefinition machine;
  // The HTML setup sheet, when asked for.
  std::optional<std::filesystem::path> sheet_file;
  // Check the toolpaths against the part before the program is written.
  bool verify = true;
  // Tools whose library numbers the machine cannot take get free numbers instead of refusing
  // the program.
  bool renumber_tools = false;
  // When set, changes the setup's operations after the Hole Maker's run, before anything is
  // checked or written, as a person would in the host, and names the operations whose
  // toolpaths are then generated again.
  std::function<host::core::ObjectCollection()> revise_operations;
};

// Exit codes: EXIT_OK when the run completed ("Hole Maker completed: ...", every toolpath
// valid; after `revise_operations`, every remaining one), EXIT_ADDIN_ERROR when the add-in
// refused or reported an error, some operation has no valid toolpath (the add-in's final
// message names them) or the waiting was cancelled, EXIT_USAGE when the part cannot be read or
// a material, library or thread size is not in the dialog's lists (one line on stderr naming
// those that are).
int run_hole_maker_on_part(const HoleMakerRequest& request);

// Whether Ctrl-C was pressed during a Hole Maker run of this program.
bool hole_maker_interrupted();

// Presses "Hole Maker" (`button`) in the session's active setup with the request's choices,
// then writes that setup's tree to `out` and the files the request asks for, the program named
// `program_name`. Returns the exit code as above.
int make_in_active_setup(HostSession& session, const std::string& button,
                         const HoleMakerRequest& request, const std::string& program_name,
                         std::ostream& out);

}  // namespace vantor::cli
