#include "hole_maker_drive.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "every_side_make.h"
#include "hole_survey_file.h"
#include "host_session.h"
#include "printable_text.h"
#include "program_check.h"
#include "program_outputs.h"
#include "progress_echo.h"
#include "run_file_check.h"
#include "tool_library_file.h"

namespace vantor::cli {

namespace {

// What a person knows of the dialog: the button and the inputs by the ids the host shows.
const std::string HOLE_MAKER_BUTTON = "Hole Maker";
const std::string MATERIAL_LIST = "materialPreset";
const std::string LIBRARY_LIST = "toolLibrary";
const std::string DRILLING_BOX = "createNormalDrillingOps";
const std::string THREAD_CUTTING_BOX = "createThreadCuttingOps";
const std::string MIN_THREAD_LIST = "minThreadCut";
const std::string MAX_THREAD_LIST = "maxThreadCut";
const std::string TAPPING_BOX = "createTappingOps";
const std::string BORE_MILLING_BOX = "createBoreMillingOps";
const std::string ROUGHING_TEXT = "roughingDiaInput";
const std::string FINISHING_TEXT = "finishingDiaInput";
const std::string CHAMFER_BOX = "createChamferOps";
const std::string CHAMFER_TEXT = "chamferSpotDrillDia";
const std::string COMPLETED_PREFIX = "Hole Maker completed: ";
// The run's last message when it created operations of which some have no valid toolpath.
const std::string TOOLPATHS_MISSING_PREFIX = "Hole Maker created ";
// How often the wait for generated toolpaths looks at them.
constexpr std::chrono::milliseconds GENERATION_POLL{10};

// The first Ctrl-C presses Cancel on the progress dialog; a second one ends the program.
volatile sig_atomic_t interrupts = 0;

void on_interrupt(int /*signal*/) {
  if (interrupts != 0) {
    _exit(130);
  }
  interrupts = 1;
  host::sim::Driver::cancelProgressFromSignal();
}

// Ctrl-C cancels the waiting while this lives; the previous handler comes back after. It lives
// until the outputs are decided: a Ctrl-C that comes after the last look at the progress dialog
// still cancels the run, so that nothing is written.
class CancelOnInterrupt {
 public:
  CancelOnInterrupt() {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous_);
  }
  ~CancelOnInterrupt() { sigaction(SIGINT, &previous_, nullptr); }
  CancelOnInterrupt(const CancelOnInterrupt&) = delete;
  CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

 private:
  struct sigaction previous_ {};
};

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ", ") + ("'" + printable(name) + "'");
  }
  return text.empty() ? "none" : text;
}

bool lists(const std::vector<std::string>& items, const std::string& name) {
  return std::find(items.begin(), items.end(), name) != items.end();
}

// Checks that every name the request gives is an item of the open dialog's lists, before
// anything is changed in it. One line on stderr for the first that is not.
bool request_fits_dialog(host::sim::Driver& driver, const HoleMakerRequest& request) {
  const host::sim::DialogSnapshot dialog = driver.dialog();
  const auto* materials = dialog.find(MATERIAL_LIST);
  if (materials == nullptr) {
    std::cerr << "vantor: the Hole Maker offers no materials\n";
    return false;
  }
  if (!lists(materials->items, request.material)) {
    std::cerr << "vantor: no material named '" << printable(request.material)
              << "'; the materials are: " << joined(materials->items) << '\n';
    return false;
  }
  const auto* libraries = dialog.find(LIBRARY_LIST);
  const std::vector<std::string> library_names =
      libraries != nullptr ? libraries->items : std::vector<std::string>{};
  if (!lists(library_names, request.library)) {
    std::cerr << "vantor: no local tool library named '" << printable(request.library)
              << "'; the libraries are: " << joined(library_names)
              << " (files below $APPDATA/Autodesk/CAM360/libraries/Local)\n";
    return false;
  }
  if (request.thread_cut) {
    const auto& sizes = dialog.input(MIN_THREAD_LIST).items;
    for (const std::string& size : {request.thread_cut->first, request.thread_cut->second}) {
      if (!lists(sizes, size)) {
        std::cerr << "vantor: --thread-cut: no thread size '" << printable(size)
                  << "'; the sizes run from '" << sizes.front() << "' to '" << sizes.back()
                  << "'\n";
        return false;
      }
    }
  }
  return true;
}

// Fills the dialog from top to bottom, as a person would.
void fill_dialog(host::sim::Driver& driver, const HoleMakerRequest& request) {
  driver.pick(MATERIAL_LIST, request.material);
  driver.pick(LIBRARY_LIST, request.library);
  driver.tick(DRILLING_BOX, request.drilling);
  if (request.thread_cut) {
    driver.tick(THREAD_CUTTING_BOX, true);
    driver.pick(MIN_THREAD_LIST, request.thread_cut->first);
    driver.pick(MAX_THREAD_LIST, request.thread_cut->second);
  }
  driver.tick(TAPPING_BOX, request.tapping);
  if (request.bore) {
    driver.tick(BORE_MILLING_BOX, true);
    driver.type(ROUGHING_TEXT, request.bore->first);
    driver.type(FINISHING_TEXT, request.bore->second);
  }
  if (request.chamfer) {
    driver.tick(CHAMFER_BOX, true);
    driver.type(CHAMFER_TEXT, *request.chamfer);
  }
}

// Checks the toolpaths against the part and keeps the checked ones for the program; false when
// a hole was left out (or the library could not be read to check with).
bool checked_before_posting(HostSession& session, const HoleMakerRequest& request,
                            ProgramOutputs& outputs) {
  const auto setup = session.active_setup();
  if (!setup) {
    return true;
  }
  const auto library = read_tool_library(request.library);
  CheckedToolpaths checked =
      check_toolpaths(*setup, session.driver().toolpaths(),
                      library ? *library->tools : std::vector<host::cam::tools::ToolRecord>{});
  outputs.toolpaths = std::move(checked.toolpaths);
  return !checked.holes_left_out;
}

bool run_completed(const host::sim::Driver& driver) {
  const auto& boxes = driver.messageBoxes();
  return !boxes.empty() && boxes.back().text.rfind(COMPLETED_PREFIX, 0) == 0 &&
         driver.uncaughtErrors().empty();
}

// After the operations were revised: the run itself went well, or its only complaint was
// toolpaths, and every operation left now has a valid one.
bool revised_run_completed(HostSession& session) {
  const host::sim::Driver& driver = session.driver();
  const auto& boxes = driver.messageBoxes();
  const bool run_went_well = !boxes.empty() && driver.uncaughtErrors().empty() &&
                             (boxes.back().text.rfind(COMPLETED_PREFIX, 0) == 0 ||
                              boxes.back().text.rfind(TOOLPATHS_MISSING_PREFIX, 0) == 0);
  const auto toolpaths = driver.toolpaths();
  return run_went_well && std::all_of(toolpaths.begin(), toolpaths.end(),
                                      [](const auto& each) { return each.error.empty(); });
}

// Generates the toolpaths of `operations` again, as the person's "Generate" in the host, and
// waits for them; Ctrl-C cancels the generation. False when it was cancelled.
bool generate_again(HostSession& session, const host::core::ObjectCollection& operations) {
  if (operations.count() == 0) {
    return true;
  }
  const auto document = session.host().activeDocument();
  if (!document || !document->cam()) {
    return true;
  }
  const auto future = document->cam()->generateToolpath(operations);
  bool cancelled = false;
  while (!future->isGenerationCompleted()) {
    if (interrupts != 0 && !cancelled) {
      session.driver().cancelToolpathGeneration();
      cancelled = true;
    }
    host::core::doEvents();
    std::this_thread::sleep_for(GENERATION_POLL);
  }
  return !cancelled && interrupts == 0;
}

bool waiting_cancelled(const host::sim::Driver& driver) {
  const auto& dialogs = driver.progressDialogs();
  return !dialogs.empty() && dialogs.back().cancelled;
}

}  // namespace

bool hole_maker_interrupted() {
  return interrupts != 0;
}

int make_in_active_setup(HostSession& session, const std::string& button,
                         const HoleMakerRequest& request, const std::string& program_name,
                         std::ostream& out) {
  host::sim::Driver& driver = session.driver();
  int exit_code = EXIT_OK;
  driver.pressButton(button);
  if (!driver.hasOpenDialog()) {
    std::cerr << "vantor: the \"" << HOLE_MAKER_BUTTON << "\" dialog did not open\n";
    return EXIT_ADDIN_ERROR;
  }
  if (!request_fits_dialog(driver, request)) {
    driver.pressCancel();
    return EXIT_USAGE;
  }
  fill_dialog(driver, request);
  std::optional<CancelOnInterrupt> ctrl_c(std::in_place);
  driver.pressOk();
  if (driver.hasOpenDialog()) {
    driver.pressCancel();
  }
  bool cancelled = waiting_cancelled(driver) || interrupts != 0;
  const bool revised = !cancelled && request.revise_operations;
  if (revised) {
    cancelled = !generate_again(session, request.revise_operations());
  }
  ctrl_c.reset();
  if (cancelled) {
    std::cerr << "vantor: the waiting for the toolpaths was cancelled; the operations created "
                 "stay in the setup\n";
    exit_code = EXIT_ADDIN_ERROR;
  } else if (revised ? !revised_run_completed(session) : !run_completed(driver)) {
    exit_code = EXIT_ADDIN_ERROR;
  }

  ProgramOutputs program{.post_file = request.post_file,
                         .svg_file = request.svg_file,
                         .machine = request.machine,
                         .sheet_file = request.sheet_file,
                         .part_file = request.part,
                         .material = request.material,
                         .toolpaths = std::nullopt};
  if (!cancelled && request.post_file && request.verify &&
      !checked_before_posting(session, request, program)) {
    exit_code = exit_code == EXIT_OK ? EXIT_ADDIN_ERROR : exit_code;
  }
  const int outputs = print_and_write_outputs(session, program_name, cancelled,
                                              {.json_file = request.json_file,
                                               .program = program,
                                               .renumber_tools = request.renumber_tools},
                                              out);
  if (outputs == EXIT_USAGE || exit_code == EXIT_OK) {
    exit_code = outputs;
  }
  out << std::flush;
  return exit_code;
}

int run_hole_maker_on_part(const HoleMakerRequest& request) {
  if (const auto refusal = refuse_make_outputs(request)) {
    std::cerr << "vantor: " << *refusal << '\n';
    return EXIT_USAGE;
  }
  HostSession session(progress_bar_printer(isatty(STDERR_FILENO) != 0));
  if (!open_part(session, request.part, request.placement)) {
    return EXIT_USAGE;
  }
  if (!session.load_addin(request.addin_dir)) {
    return EXIT_ADDIN_ERROR;
  }
  // The holes are looked at first, as `vantor holes` would in a session of its own; a survey
  // that fails leaves the make to say what is wrong.
  std::optional<HoleSurvey> survey;
  if (request.holes_json_file) {
    survey = write_hole_survey(session, request.part.stem().string(), request.all_sides,
                               request.placement, *request.holes_json_file);
  }
  host::sim::Driver& driver = session.driver();
  const auto button = session.button_id(HOLE_MAKER_BUTTON);
  if (!button) {
    std::cerr << "vantor: the add-in shows no \"" << HOLE_MAKER_BUTTON << "\" button\n";
    return EXIT_ADDIN_ERROR;
  }

  int exit_code = EXIT_OK;
  try {
    exit_code = request.all_sides ? make_every_side(session, *button, request, survey, std::cout)
                                  : make_in_active_setup(session, *button, request,
                                                         request.part.stem().string(), std::cout);
    std::cout << std::flush;
    session.host().unloadAddIn();
  } catch (const std::exception& error) {
    std::cerr << "vantor: " << error.what() << '\n';
    return EXIT_ADDIN_ERROR;
  }
  for (const auto& escaped : driver.uncaughtErrors()) {
    std::cerr << "vantor: an error escaped the add-in: " << escaped << '\n';
  }
  return exit_code;
}

}  // namespace vantor::cli
