#include "hole_searcher_run.h"

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "host_session.h"
#include "part_opening.h"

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

}  // namespace

int run_hole_searcher(const HoleSearcherRequest& request) {
  HostSession session;
  if (!open_part(
          session, request.part,
          {.origin_mm = request.origin_mm, .z_axis = request.z_axis, .x_axis = request.x_axis})) {
    return EXIT_USAGE;
  }

  if (!session.load_addin(request.addin_dir)) {
    return EXIT_ADDIN_ERROR;
  }

  bool reported = false;
  try {
    if (const auto button = session.button_id(HOLE_SEARCHER_BUTTON)) {
      reported = press_hole_searcher(session, *button);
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
  return session.addin_reported_error() ? EXIT_ADDIN_ERROR : EXIT_OK;
}

}  // namespace vantor::cli
