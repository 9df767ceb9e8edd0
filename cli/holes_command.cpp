#include "holes_command.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "holes_report.h"
#include "host_session.h"
#include "part_opening.h"
#include "side_survey.h"

namespace vantor::cli {

namespace {

struct HolesOptions {
  std::string part;
  bool json = false;
  bool all_sides = false;
};

int run_holes(HostSession& session, const HolesOptions& options, const CliContext& context) {
  const std::filesystem::path part = options.part;
  if (!open_part(session, part, {})) {
    return EXIT_USAGE;
  }
  if (!session.load_addin(context.addin_dir)) {
    return EXIT_ADDIN_ERROR;
  }
  try {
    const auto survey = survey_sides(session, options.all_sides);
    session.host().unloadAddIn();
    if (!survey) {
      return EXIT_ADDIN_ERROR;
    }
    const std::string name = part.stem().string();
    if (options.json) {
      std::cout << hole_survey_json(name, *survey).dump(2) << '\n';
    } else {
      print_hole_survey(std::cout, name, *survey);
    }
    std::cout << std::flush;
  } catch (const std::exception& error) {
    std::cerr << "vantor: " << error.what() << '\n';
    return EXIT_ADDIN_ERROR;
  }
  return session.addin_reported_error() ? EXIT_ADDIN_ERROR : EXIT_OK;
}

}  // namespace

void add_holes_command(CLI::App& app, CliContext& context) {
  auto options = std::make_shared<HolesOptions>();
  CLI::App* holes = app.add_subcommand(
      "holes",
      "Open PART.step in the host and list its holes by the side they are reached from, as the\n"
      "Hole Searcher's analysis finds them with the setup's Z pointing out of that side: each\n"
      "hole's position in the side's coordinates (mm, origin at the corner of the part's\n"
      "bounding box with the lowest X and Y and the highest Z), kind, segments (diameter x\n"
      "depth), through or blind and thread; holes on less than a full circle (slot ends, holes\n"
      "cut by an edge) apart, never machined. Ends with the fewest setups that make every\n"
      "hole. Without --all-sides only the part's +Z side is looked at.\n"
      "Exit status 0, 1 when the add-in could not tell its holes, 2 for bad usage or an\n"
      "unreadable part.");
  holes->add_option("part", options->part, "STEP file of the part (millimetres)")
      ->required()
      ->type_name("PART.step");
  holes->add_flag("--json", options->json,
                  "print JSON instead of text (see README, 'vantor holes --json')");
  holes->add_flag("--all-sides", options->all_sides,
                  "look from +X, -X, +Y, -Y, +Z, -Z and both ends of every slanted hole axis");
  holes->callback([options, &context] {
    context.exit_code = run_in_lasting_session(
        [&](HostSession& session) { return run_holes(session, *options, context); });
  });
}

}  // namespace vantor::cli
