#include "demo_command.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "hole_maker_drive.h"
#include "hole_searcher_run.h"

namespace vantor::cli {

namespace {

namespace fs = std::filesystem;

// The part and the tool library the demo runs on, bundled with the sources.
const fs::path DEMO_PART = VANTOR_DEMO_PART;
const fs::path DEMO_TOOLS = VANTOR_DEMO_TOOLS;
const std::string DEMO_LIBRARY_NAME = "tools.json";
const std::string DEMO_MATERIAL = "AL6061 (Al-Mg-Si)";

// APPDATA pointed at a fresh folder holding only the demo's tool library while this lives; the
// user's APPDATA comes back and the folder goes afterwards.
class DemoAppdata {
 public:
  DemoAppdata() {
    if (const char* value = std::getenv("APPDATA")) {
      previous_ = value;
    }
    std::string pattern = (fs::temp_directory_path() / "vantor-demo-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder for the demo");
    }
    folder_ = pattern;
    const fs::path libraries = folder_ / "Autodesk" / "CAM360" / "libraries" / "Local";
    fs::create_directories(libraries);
    fs::copy_file(DEMO_TOOLS, libraries / DEMO_LIBRARY_NAME);
    setenv("APPDATA", folder_.c_str(), 1);
  }
  ~DemoAppdata() {
    if (previous_) {
      setenv("APPDATA", previous_->c_str(), 1);
    } else {
      unsetenv("APPDATA");
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  DemoAppdata(const DemoAppdata&) = delete;
  DemoAppdata& operator=(const DemoAppdata&) = delete;

 private:
  std::optional<std::string> previous_;
  fs::path folder_;
};

// A new folder below the system's temporary folder for the demo's program and hole map; it
// stays, so that they can be opened afterwards.
fs::path program_folder() {
  std::string pattern = (fs::temp_directory_path() / "vantor-demo-program-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a folder for the demo's program");
  }
  return pattern;
}

int run_demo(const CliContext& context) {
  const DemoAppdata appdata;

  HoleSearcherRequest search;
  search.part = DEMO_PART;
  search.addin_dir = context.addin_dir;
  const int searched = run_hole_searcher(search);
  if (searched != EXIT_OK) {
    return searched;  // the add-in is not working: the Hole Maker would only say so again
  }

  std::cout << "\nHole Maker with " << DEMO_LIBRARY_NAME << ", " << DEMO_MATERIAL
            << ": drilling, tapping, thread cutting M8x1.25 to M10x1.5, bore milling 8/10 mm, "
               "chamfer 10 mm\n"
            << std::flush;
  HoleMakerRequest make;
  make.part = DEMO_PART;
  make.addin_dir = context.addin_dir;
  make.library = DEMO_LIBRARY_NAME;
  make.material = DEMO_MATERIAL;
  make.drilling = true;
  make.tapping = true;
  make.thread_cut = {{"M8x1.25", "M10x1.5"}};
  make.bore = {{"8", "10"}};
  make.chamfer = "10";
  const fs::path programs = program_folder();
  make.post_file = programs / "demo_part.nc";
  make.svg_file = programs / "demo_part.svg";
  make.sheet_file = programs / "demo_part.html";
  const int made = run_hole_maker_on_part(make);
  return made;
}

}  // namespace

void add_demo_command(CLI::App& app, CliContext& context) {
  CLI::App* demo = app.add_subcommand(
      "demo",
      "Run \"Hole Searcher\" and then \"Hole Maker\" on the bundled example part\n(" +
          DEMO_PART.string() +
          "),\nwhich holds every kind of hole the add-in knows, with the bundled tool "
          "library\n(" +
          DEMO_TOOLS.string() +
          "), in a temporary APPDATA: nothing of yours is read or changed. The G-code program,\n"
          "the hole map and the setup sheet as an HTML page go to a new folder below the\n"
          "temporary folder, which it names; the setup sheet as text ends the output.");
  demo->callback([&context] {
    try {
      context.exit_code = run_demo(context);
    } catch (const std::exception& error) {
      std::cerr << "vantor: " << error.what() << '\n';
      context.exit_code = EXIT_ADDIN_ERROR;
    }
  });
}

}  // namespace vantor::cli
