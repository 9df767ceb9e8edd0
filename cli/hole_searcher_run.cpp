#include "hole_searcher_run.h"

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "host/occt/step_import.h"
#include "host_session.h"

namespace vantor::cli {

namespace {

const std::string HOLE_SEARCHER_BUTTON = "Hole Searcher";
const std::string RESULT_BOX_ID = "hole_results_textbox";

constexpr double CM_PER_MM = 0.1;

std::optional<host::core::Point3D> point_in_cm(const std::optional<Triple>& mm) {
  if (!mm) {
    return std::nullopt;
  }
  return host::core::Point3D((*mm)[0] * CM_PER_MM, (*mm)[1] * CM_PER_MM, (*mm)[2] * CM_PER_MM);
}

std::optional<host::core::Vector3D> direction(const std::optional<Triple>& axis) {
  if (!axis) {
    return std::nullopt;
  }
  return host::core::Vector3D((*axis)[0], (*axis)[1], (*axis)[2]);
}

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
  // Lives until the process ends: the program ends right after the search (process_end.h),
  // and the operating system takes back the host's documents and bodies faster than their
  // destructors would.
  HostSession& session = *new HostSession;
  try {
    session.host().openStep(request.part, point_in_cm(request.origin_mm), direction(request.z_axis),
                            direction(request.x_axis));
  } catch (const host::occt::StepImportError& error) {
    std::cerr << "vantor: " << error.what() << '\n';
    return EXIT_USAGE;
  } catch (const std::invalid_argument& error) {
    std::cerr << "vantor: the work coordinate system of " << request.part
              << " is not valid: " << error.what() << '\n';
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
