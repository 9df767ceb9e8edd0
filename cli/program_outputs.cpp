#include "program_outputs.h"

#include <iostream>
#include <stdexcept>
#include <vector>

#include "cli_context.h"
#include "host/post/gcode_post.h"
#include "host/post/hole_map_svg.h"
#include "host/post/machine_limits.h"
#include "host/post/setup_sheet.h"
#include "host/post/value_checks.h"
#include "operation_tree_output.h"
#include "output_file.h"
#include "part_outline.h"
#include "printable_text.h"
#include "sheet_page.h"

namespace vantor::cli {

std::filesystem::path program_file(std::filesystem::path file,
                                   const host::post::MachineDefinition& machine) {
  // A folder, a device (or a name ending in "/") stays as it is, to be refused: the program
  // would not go into it but beside it.
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  const bool other = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
  if (file.has_filename() && !file.has_extension() && !other) {
    file += machine.fileExtension;
  }
  return file;
}

host::post::MachineModel machine_model(const host::post::MachineDefinition& machine) {
  return {.rapidRate = machine.rapidRate, .toolChangeSeconds = machine.toolChangeSeconds};
}

PostedSetup posted_setup(HostSession& session, const ProgramOutputs& outputs, bool renumber_tools) {
  PostedSetup posted;
  std::vector<std::string> warnings;
  posted.toolpaths = host::post::withoutImplausibleValues(
      outputs.toolpaths ? *outputs.toolpaths : session.driver().toolpaths(), warnings);
  for (const std::string& warning : warnings) {
    std::cerr << "vantor: warning: " << printable(warning) << '\n';
  }
  posted.values_refused = !warnings.empty();
  posted.renumber_tools = renumber_tools;
  posted.numbering = host::post::numberTools(
      posted.toolpaths, host::post::toolNumberRange(outputs.machine), renumber_tools);
  return posted;
}

std::optional<std::string> refuse_tool_numbers(const PostedSetup& posted) {
  const auto& problems = posted.numbering.problems;
  if (problems.empty()) {
    return std::nullopt;
  }
  std::string line = "--post: " + printable(problems.front());
  if (problems.size() > 1) {
    line += " (and " + std::to_string(problems.size() - 1) + " more tool number problem(s))";
  }
  return line + "; nothing was written (--renumber-tools gives such tools free numbers)";
}

bool write_program_outputs(HostSession& session, const std::string& program_name,
                           const ProgramOutputs& outputs, const PostedSetup& posted,
                           std::ostream& out) {
  const auto setup = session.active_setup();
  if (!setup) {
    return true;
  }
  const auto& toolpaths = posted.toolpaths;
  bool written = true;
  if (outputs.post_file || outputs.svg_file || outputs.sheet_file) {
    out << '\n';
  }
  if (outputs.post_file) {
    std::vector<std::string> notes;
    try {
      const std::string program = host::post::postProgram(
          toolpaths, {program_name, outputs.machine, posted.renumber_tools}, &notes);
      for (const std::string& note : notes) {
        std::cerr << "[console] Post for " << outputs.machine.name << ": " << printable(note)
                  << '\n';
      }
      written &= write_output_file(program_file(*outputs.post_file, outputs.machine), program,
                                   "G-code program", out);
    } catch (const std::exception& error) {
      std::cerr << "vantor: no G-code program: " << printable(error.what()) << '\n';
      written = false;
    }
  }
  host::post::PartOutline outline;
  if (outputs.svg_file || outputs.sheet_file) {
    outline = part_outline_in_wcs(*setup);
  }
  if (outputs.svg_file) {
    const auto map =
        host::post::holeMapOfProgram(setup->name() + " - " + program_name, outline, toolpaths);
    written &= write_output_file(*outputs.svg_file, host::post::holeMapSvg(map), "Hole map", out);
  }
  const auto limited = host::post::withinMachineLimits(toolpaths, outputs.machine).operations;
  if (outputs.sheet_file) {
    written &= write_output_file(*outputs.sheet_file,
                                 setup_sheet_page(session, *setup, outputs, outline, limited),
                                 "Setup sheet", out);
  }
  if (!toolpaths.empty()) {
    out << '\n'
        << host::post::setupSheet(setup->name(), limited, posted.numbering,
                                  machine_model(outputs.machine));
  }
  return written;
}

int print_and_write_outputs(HostSession& session, const std::string& program_name, bool cancelled,
                            const MakeOutputs& outputs, std::ostream& out) {
  const auto setup = session.active_setup();
  const std::string setup_name = setup ? setup->name() : "";
  const auto tree = session.driver().operationTree();
  const PostedSetup posted = posted_setup(session, outputs.program, outputs.renumber_tools);
  print_operation_tree(out, setup_name, tree, &posted.numbering);
  out << std::flush;

  // A program of a run that did not finish, or of no operations, would tell the machine less
  // than the truth: nothing goes out then.
  if (cancelled || operation_count(tree) == 0) {
    if (outputs.json_file || outputs.program.post_file || outputs.program.svg_file ||
        outputs.program.sheet_file) {
      std::cerr << "vantor: "
                << (cancelled ? "the run was cancelled" : "no operations were created")
                << "; no program, map, sheet or JSON was written\n";
    }
    return EXIT_OK;
  }
  if (outputs.program.post_file) {
    if (const auto refusal = refuse_tool_numbers(posted)) {
      std::cerr << "vantor: " << *refusal << '\n';
      return EXIT_USAGE;
    }
  }
  int exit_code = posted.values_refused ? EXIT_ADDIN_ERROR : EXIT_OK;
  if (outputs.json_file) {
    const auto json = operation_tree_json(setup_name, tree, &posted.numbering);
    if (!write_whole_file(
            *outputs.json_file,
            json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n')) {
      exit_code = EXIT_USAGE;
    }
  }
  if (!write_program_outputs(session, program_name, outputs.program, posted, out)) {
    exit_code = EXIT_USAGE;
  }
  out << std::flush;
  return exit_code;
}

}  // namespace vantor::cli
