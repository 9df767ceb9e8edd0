#include "search_command.h"

#include <memory>
#include <string>

#include "hole_searcher_run.h"

namespace vantor::cli {

namespace {

struct SearchOptions {
  std::string part;
  std::string origin;
  std::string z_axis;
  std::string x_axis;
  std::optional<std::string> svg_file;
};

std::optional<Triple> optional_triple(const std::string& text) {
  return text.empty() ? std::nullopt : parse_triple(text);
}

}  // namespace

void add_search_command(CLI::App& app, CliContext& context) {
  auto options = std::make_shared<SearchOptions>();
  CLI::App* search = app.add_subcommand(
      "search",
      "Open PART.step in the host, press \"Hole Searcher\" and print its report to stdout.\n"
      "Message boxes and console lines of the host go to stderr as they appear. --svg also\n"
      "draws the holes it found and names the file on stdout after the report.\n"
      "Exit status 0 when the report (and the map) came out, 1 when the add-in reported an\n"
      "error, 2 for bad usage, an unreadable part or a map file that cannot be written.");
  search->add_option("part", options->part, "STEP file of the part (millimetres)")
      ->required()
      ->type_name("PART.step");
  search
      ->add_option("--origin", options->origin,
                   "origin of the setup's work coordinate system in the part's coordinates, mm "
                   "(default: the part's origin), within 1e10 mm of it")
      ->type_name("X,Y,Z")
      ->check(CLI::Validator(check_point, ""));
  search
      ->add_option("--z-axis", options->z_axis,
                   "Z axis of the work coordinate system, the direction tools come from "
                   "(default: the part's Z)")
      ->type_name("X,Y,Z")
      ->check(CLI::Validator(check_direction, ""));
  search
      ->add_option("--x-axis", options->x_axis,
                   "X axis of the work coordinate system, perpendicular to Z "
                   "(default: the part's X, or Y when Z lies closer to X)")
      ->type_name("X,Y,Z")
      ->check(CLI::Validator(check_direction, ""));
  search
      ->add_option("--svg", options->svg_file,
                   "write the map of the holes found (top view in the setup's WCS with the part's "
                   "outline, coloured by kind, numbered in analysis order) to FILE")
      ->type_name("FILE.svg");
  search->callback([options, &context] {
    // Given but empty stays given: the run refuses it.
    std::optional<std::filesystem::path> svg_file = options->svg_file;
    const HoleSearcherRequest request{.part = options->part,
                                      .addin_dir = context.addin_dir,
                                      .origin_mm = optional_triple(options->origin),
                                      .z_axis = optional_triple(options->z_axis),
                                      .x_axis = optional_triple(options->x_axis),
                                      .svg_file = svg_file};
    context.exit_code = run_in_lasting_session(
        [&request](HostSession& session) { return run_hole_searcher(session, request); });
  });
}

}  // namespace vantor::cli
