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

namespace vantor::cli {

namespace {

std::filesystem::path program_file(std::filesystem::path file,
                                   const host::post::MachineDefinition& machine) {
  if (!file.has_extension()) {
    file += machine.fileExtension;
  }
  return file;
}

}  // namespace

bool write_program_outputs(HostSession& session, const std::string& program_name,
                           const ProgramOutputs& outputs, std::ostream& out) {
  const auto setup = session.active_setup();
  if (!setup) {
    return true;
  }
  const auto toolpaths = session.driver().toolpaths();
  bool written = true;
  if (outputs.post_file || outputs.svg_file) {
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
  if (outputs.svg_file) {
    const auto map = host::post::holeMapOfProgram(setup->name() + " - " + program_name,
                                                  part_outline_in_wcs(*setup), toolpaths);
    written &= write_output_file(*outputs.svg_file, host::post::holeMapSvg(map), "Hole map", out);
  }
  if (!toolpaths.empty()) {
    const host::post::MachineModel model{.rapidRate = outputs.machine.rapidRate,
                                         .toolChangeSeconds = outputs.machine.toolChangeSeconds};
    out << '\n'
        << host::post::setupSheet(
               setup->name(),
               host::post::withinMachineLimits(toolpaths, outputs.machine).operations, model);
  }
  return written;
}

}  // namespace vantor::cli
