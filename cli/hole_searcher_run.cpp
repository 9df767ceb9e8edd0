#include "hole_searcher_run.h"

#include <exception>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "found_hole_map.h"
#include "host/post/hole_map_svg.h"
#include "host_session.h"
#include "output_file.h"
#include "part_opening.h"
#include "part_outline.h"
#include "run_file_check.h"

namespace vantor::cli {

namespace {

const std::string HOLE_SEARCHER_BUTTON = "Hole Searcher";
const std::string RESULT_BOX_ID = "hole_results_textbox";

// Presses the button, prints the result box's text to stdout and closes the dialog with its
// one button. False when the dialog did not open or holds no result box.
bool press_hole_searcher(HostSession& session, const std::string& button) {
  auto& driver = session.driver();
  driver.pressButton(button);
  if (!driver.hasOpenDialog()) {
    return false;
  }
  const host::sim::DialogSnapshot dialog = driver.dialog();
  const auto* box = dialog.find(RESULT_BOX_ID);
  if (box != nullptr) {
    std::cout << box->value << '\n' << std::flush;
  }
  if (!driver.pressOk() && driver.hasOpenDialog()) {
    driver.pressCancel();
  }
  return box != nullptr;
}

// Asks the add-in for the holes it found, draws them over the part's outline and names the file
// on stdout after the report. Returns the exit code of this step.
int write_found_hole_map(HostSession& session, const std::filesystem::path& file,
                         const std::string& part_name) {
  const auto setup = session.active_setup();
  if (!setup) {
    std::cerr << "vantor: cannot draw the hole map: no active setup\n";
    return EXIT_ADDIN_ERROR;
  }
  std::vector<host::sim::FoundHole> holes;
  try {
    holes = session.host().foundHoles();
  } catch (const host::sim::FoundHolesError& error) {
    std::cerr << "vantor: cannot draw the hole map: " << error.what() << '\n';
    return EXIT_ADDIN_ERROR;
  }
  const auto map =
      found_hole_map(setup->name() + " - " + part_name, part_outline_in_wcs(*setup), holes);
  // The blank line and the file's name only once the file is there: a failed map leaves stdout
  // as a run without --svg.
  std::ostringstream written_line;
  if (!write_output_file(file, host::post::holeMapSvg(map), "Hole map", written_line)) {
    return EXIT_USAGE;
  }
  std::cout << '\n' << written_line.str() << std::flush;
  return EXIT_OK;
}

}  // namespace

int run_hole_searcher(const HoleSearcherRequest& request) {
  HostSession session;
  return run_hole_searcher(session, request);
}

int run_hole_searcher(HostSession& session, const HoleSearcherRequest& request) {
  if (const auto refusal = refuse_search_outputs(request)) {
    std::cerr << "vantor: " << *refusal << '\n';
    return EXIT_USAGE;
  }
  if (!open_part(
          session, request.part,
          {.origin_mm = request.origin_mm, .z_axis = request.z_axis, .x_axis = request.x_axis})) {
    return EXIT_USAGE;
  }

  if (!session.load_addin(request.addin_dir)) {
    return EXIT_ADDIN_ERROR;
  }

  bool reported = false;
  int map_exit_code = EXIT_OK;
  try {
    if (const auto button = session.button_id(HOLE_SEARCHER_BUTTON)) {
      reported = press_hole_searcher(session, *button);
      if (reported && request.svg_file) {
        map_exit_code =
            write_found_hole_map(session, *request.svg_file, request.part.stem().string());
      }
    } else {
      std::cerr << "vantor: the add-in shows no \"" << HOLE_SEARCHER_BUTTON << "\" button\n";
    }
    session.host().unloadAddIn();
  } catch (const std::exception& error) {
    std::cerr << "vantor: " << error.what() << '\n';
    return EXIT_ADDIN_ERROR;
  }

  for (const auto& escaped : session.driver().uncaughtErrors()) {
    std::cerr << "vantor: an error escaped the add-in: " << escaped << '\n';
  }
  if (!reported) {
    std::cerr << "vantor: the Hole Searcher showed no result\n";
    return EXIT_ADDIN_ERROR;
  }
  if (session.addin_reported_error()) {
    return EXIT_ADDIN_ERROR;
  }
  return map_exit_code;
}

}  // namespace vantor::cli
