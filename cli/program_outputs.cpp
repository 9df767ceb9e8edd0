#include "program_outputs.h"

#include <fstream>
#include <iostream>

#include "host/post/gcode_post.h"
#include "host/post/hole_map_svg.h"
#include "host/post/setup_sheet.h"
#include "part_outline.h"

namespace vantor::cli {

namespace {

bool write_file(const std::filesystem::path& file, const std::string& text, const char* what,
                std::ostream& report) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "vantor: cannot write " << file << '\n';
    return false;
  }
  report << what << " written to " << file.string() << '\n';
  return true;
}

host::core::Ptr<host::sim::SimSetup> active_setup(HostSession& session) {
  const auto document = session.host().activeDocument();
  if (document && document->cam()) {
    for (const auto& setup : document->cam()->setupList()) {
      if (setup->isActive()) {
        return setup;
      }
    }
  }
  return nullptr;
}

}  // namespace

bool write_program_outputs(HostSession& session, const std::string& program_name,
                           const ProgramOutputs& outputs, std::ostream& out) {
  const auto setup = active_setup(session);
  if (!setup) {
    return true;
  }
  const auto toolpaths = session.driver().toolpaths();
  bool written = true;
  if (outputs.post_file || outputs.svg_file) {
    out << '\n';
  }
  if (outputs.post_file) {
    written &=
        write_file(*outputs.post_file, host::post::postProgram(toolpaths, {1001, program_name, 3}),
                   "G-code program", out);
  }
  if (outputs.svg_file) {
    const auto map = host::post::holeMapOfProgram(setup->name() + " - " + program_name,
                                                  part_outline_in_wcs(*setup), toolpaths);
    written &= write_file(*outputs.svg_file, host::post::holeMapSvg(map), "Hole map", out);
  }
  if (!toolpaths.empty()) {
    out << '\n' << host::post::setupSheet(setup->name(), toolpaths);
  }
  return written;
}

}  // namespace vantor::cli
