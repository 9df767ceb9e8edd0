#include "program_outputs.h"

#include "host/post/gcode_post.h"
#include "host/post/hole_map_svg.h"
#include "host/post/setup_sheet.h"
#include "output_file.h"
#include "part_outline.h"

namespace vantor::cli {

bool write_program_outputs(HostSession& session, const std::string& program_name,
                           const ProgramOutputs& outputs, std::ostream& out) {
  const auto setup = session.active_setup();
  if (!setup) {
    return true;
  }
  const auto toolpaths = outputs.toolpaths ? *outputs.toolpaths : session.driver().toolpaths();
  bool written = true;
  if (outputs.post_file || outputs.svg_file) {
    out << '\n';
  }
  if (outputs.post_file) {
    written &= write_output_file(*outputs.post_file,
                                 host::post::postProgram(toolpaths, {1001, program_name, 3}),
                                 "G-code program", out);
  }
  if (outputs.svg_file) {
    const auto map = host::post::holeMapOfProgram(setup->name() + " - " + program_name,
                                                  part_outline_in_wcs(*setup), toolpaths);
    written &= write_output_file(*outputs.svg_file, host::post::holeMapSvg(map), "Hole map", out);
  }
  if (!toolpaths.empty()) {
    out << '\n' << host::post::setupSheet(setup->name(), toolpaths);
  }
  return written;
}

}  // namespace vantor::cli
