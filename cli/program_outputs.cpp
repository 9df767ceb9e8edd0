#include "program_outputs.h"

#include <iostream>
#include <stdexcept>
#include <vector>

#include "host/post/gcode_post.h"
#include "host/post/hole_map_svg.h"
#include "host/post/machine_limits.h"
#include "host/post/setup_sheet.h"
#include "output_file.h"
#include "part_outline.h"
#include "printable_text.h"
#include "sheet_page.h"

namespace vantor::cli {

std::filesystem::path program_file(std::filesystem::path file,
                                   const host::post::MachineDefinition& machine) {
  if (!file.has_extension()) {
    file += machine.fileExtension;
  }
  return file;
}

host::post::MachineModel machine_model(const host::post::MachineDefinition& machine) {
  return {.rapidRate = machine.rapidRate, .toolChangeSeconds = machine.toolChangeSeconds};
}

bool write_program_outputs(HostSession& session, const std::string& program_name,
                           const ProgramOutputs& outputs, std::ostream& out) {
  const auto setup = session.active_setup();
  if (!setup) {
    return true;
  }
  const auto toolpaths = outputs.toolpaths ? *outputs.toolpaths : session.driver().toolpaths();
  bool written = true;
  if (outputs.post_file || outputs.svg_file || outputs.sheet_file) {
    out << '\n';
  }
  if (outputs.post_file) {
    std::vector<std::string> notes;
    try {
      const std::string program =
          host::post::postProgram(toolpaths, {program_name, outputs.machine}, &notes);
      for (const std::string& note : notes) {
        std::cerr << "[console] Post for " << outputs.machine.name << ": " << printable(note)
                  << '\n';
      }
      written &= write_output_file(program_file(*outputs.post_file, outputs.machine), program,
                                   "G-code program", out);
    } catch (const std::invalid_argument& error) {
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
    out << '\n' << host::post::setupSheet(setup->name(), limited, machine_model(outputs.machine));
  }
  return written;
}

}  // namespace vantor::cli
