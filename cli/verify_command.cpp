#include "verify_command.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/cam/verify/checker.h"
#include "host/cam/verify/program_reader.h"
#include "part_opening.h"
#include "printable_text.h"
#include "setup_bodies.h"
#include "tool_library_file.h"
#include "vector_option.h"

namespace vantor::cli {

namespace verify = host::cam::verify;

namespace {

struct VerifyOptions {
  std::string program;
  std::string part;
  std::string library;
  std::string origin;
  std::string z_axis;
  std::string x_axis;
};

std::optional<Triple> optional_triple(const std::string& text) {
  return text.empty() ? std::nullopt : parse_triple(text);
}

std::optional<std::string> read_text(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    return std::nullopt;
  }
  return text.str();
}

std::string hole_text(const verify::Violation& violation) {
  if (!violation.wall) {
    return "no hole";
  }
  char text[96];
  std::snprintf(text, sizeof text, "hole \xC3\xB8%.3f at X%.3f Y%.3f", 2.0 * violation.wall->radius,
                violation.wall->x, violation.wall->y);
  return text;
}

int run_verify(const VerifyOptions& options) {
  const auto program = read_text(options.program);
  if (!program) {
    std::cerr << "vantor: cannot read the program " << printable(options.program) << '\n';
    return EXIT_USAGE;
  }
  const auto library = read_tool_library(options.library);
  if (!library) {
    return EXIT_USAGE;
  }
  const verify::ReadProgram read = verify::readProgram(*program);
  std::vector<verify::CheckedOperation> operations;
  for (const verify::ProgramOperation& operation : read.operations) {
    const auto cutter = verify::cutterOfNumber(*library->tools, operation.tool);
    if (!cutter) {
      std::cerr << "vantor: line " << operation.line << ": the program cuts with T"
                << operation.tool << ", which the library " << printable(options.library)
                << " does not hold\n";
      return EXIT_USAGE;
    }
    operations.push_back({operation.label, *cutter});
  }

  HostSession session;
  if (!open_part(session, options.part,
                 {optional_triple(options.origin), optional_triple(options.z_axis),
                  optional_triple(options.x_axis)})) {
    return EXIT_USAGE;
  }
  const auto setup = session.active_setup();
  if (!setup) {
    std::cerr << "vantor: the part opened without a setup\n";
    return EXIT_USAGE;
  }
  verify::PartGrid grid(setup_bodies_in_wcs(*setup));
  const std::vector<verify::Violation> violations =
      verify::checkMotions(grid, operations, read.motions);

  for (const std::string& problem : read.problems) {
    std::cout << "cannot check " << printable(problem) << '\n';
  }
  for (const verify::Violation& violation : violations) {
    const verify::ProgramOperation& operation = read.operations[violation.operation];
    std::cout << "line " << violation.line << ": '" << printable(operation.label) << "' (T"
              << operation.tool << "), " << hole_text(violation) << ": "
              << printable(verify::violationText(violation)) << '\n';
  }
  const bool clean = violations.empty() && read.problems.empty();
  std::cout << (clean ? "No violations" : std::to_string(violations.size()) + " violation(s)")
            << " in " << read.operations.size() << " operation(s), " << read.motions.size()
            << " move(s), checked against " << grid.bodyNames().size()
            << " body(ies) (contacts under " << verify::kContactTolerance
            << " mm pass; violations over " << verify::kGuaranteedDepth
            << " mm are always found)\n";
  return clean ? EXIT_OK : EXIT_ADDIN_ERROR;
}

}  // namespace

void add_verify_command(CLI::App& app, CliContext& context) {
  auto options = std::make_shared<VerifyOptions>();
  CLI::App* command = app.add_subcommand(
      "verify",
      "Check a G-code program (Fanuc-style, or LinuxCNC-style) against PART.step: every move\n"
      "of every tool, canned cycles expanded, swept against the part's bodies in the setup's\n"
      "work coordinate system. The cutting part may remove only the hole's own volume, the\n"
      "thread of taps and thread mills, the rim band of spot drills and chamfer tools and a\n"
      "drill's point under a blind hole's floor; the shank, the holder and rapids may touch\n"
      "nothing. Tools come from the library by their T number. Each violation goes to stdout\n"
      "with its line, operation, hole, position and depth.\n"
      "Exit status 0 when the program is clean, 1 with violations (or blocks the check cannot\n"
      "follow), 2 for bad usage, an unreadable file or a tool the library does not hold.");
  command->add_option("program", options->program, "the G-code program")
      ->required()
      ->type_name("PROGRAM.nc");
  command->add_option("part", options->part, "STEP file of the part (millimetres)")
      ->required()
      ->type_name("PART.step");
  command
      ->add_option("--library", options->library,
                   "tool library: a name from 'vantor libraries list' or a library file")
      ->required()
      ->type_name("NAME");
  command
      ->add_option("--origin", options->origin,
                   "origin of the program's work coordinate system in the part's coordinates, mm")
      ->type_name("X,Y,Z")
      ->check(CLI::Validator(check_point, ""));
  command->add_option("--z-axis", options->z_axis, "Z axis of the work coordinate system")
      ->type_name("X,Y,Z")
      ->check(CLI::Validator(check_direction, ""));
  command->add_option("--x-axis", options->x_axis, "X axis of the work coordinate system")
      ->type_name("X,Y,Z")
      ->check(CLI::Validator(check_direction, ""));
  command->callback([options, &context] { context.exit_code = run_verify(*options); });
}

}  // namespace vantor::cli
