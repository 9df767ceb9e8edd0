#include "make_command.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "every_side_make.h"
#include "hole_maker_drive.h"
#include "machine_option.h"
#include "vector_option.h"

namespace vantor::cli {

namespace {

struct MakeOptions {
  std::string part;
  std::string library;
  std::string material;
  bool drilling = false;
  bool tapping = false;
  std::string thread_cut;
  std::string bore;
  std::optional<std::string> chamfer;
  std::string origin;
  std::string z_axis;
  std::string x_axis;
  std::optional<std::string> json_file;
  std::optional<std::string> holes_json_file;
  std::optional<std::string> post_file;
  std::optional<std::string> svg_file;
  bool all_sides = false;
  std::string machine;
  std::optional<std::string> sheet_file;
  bool renumber_tools = false;
  bool no_verify = false;
};

// "A:B" with both sides given; nothing otherwise.
std::optional<std::pair<std::string, std::string>> split_pair(const std::string& text,
                                                              char separator) {
  const auto at = text.find(separator);
  if (at == std::string::npos || text.find(separator, at + 1) != std::string::npos) {
    return std::nullopt;
  }
  std::string first = text.substr(0, at);
  std::string second = text.substr(at + 1);
  if (first.empty() || second.empty()) {
    return std::nullopt;
  }
  return std::make_pair(std::move(first), std::move(second));
}

std::string check_thread_cut(const std::string& text) {
  return split_pair(text, ':') ? "" : "expected MIN:MAX, e.g. M3x0.5:M10x1.5";
}

std::string check_bore(const std::string& text) {
  return split_pair(text, ',') ? "" : "expected ROUGH,FINISH (mm), e.g. 8,6";
}

std::optional<Triple> optional_triple(const std::string& text) {
  return text.empty() ? std::nullopt : parse_triple(text);
}

HoleMakerRequest request_from(const MakeOptions& options, const CliContext& context) {
  HoleMakerRequest request;
  request.part = options.part;
  request.all_sides = options.all_sides;
  request.addin_dir = context.addin_dir;
  request.placement = {.origin_mm = optional_triple(options.origin),
                       .z_axis = optional_triple(options.z_axis),
                       .x_axis = optional_triple(options.x_axis)};
  request.library = options.library;
  request.material = options.material;
  request.drilling = options.drilling;
  request.tapping = options.tapping;
  if (!options.thread_cut.empty()) {
    request.thread_cut = split_pair(options.thread_cut, ':');
  }
  if (!options.bore.empty()) {
    request.bore = split_pair(options.bore, ',');
  }
  request.chamfer = options.chamfer;
  // Given but empty stays given: the run refuses it.
  request.json_file = options.json_file;
  request.holes_json_file = options.holes_json_file;
  request.post_file = options.post_file;
  request.svg_file = options.svg_file;
  request.sheet_file = options.sheet_file;
  request.renumber_tools = options.renumber_tools;
  request.verify = !options.no_verify;
  return request;
}

}  // namespace

void add_make_command(CLI::App& app, CliContext& context) {
  auto options = std::make_shared<MakeOptions>();
  CLI::App* make = app.add_subcommand(
      "make",
      "Open PART.step in the host, press \"Hole Maker\", pick the material and the tool library,\n"
      "tick what is asked for, type the diameters as given and press OK. Message boxes and\n"
      "console lines go to stderr as they appear, with a progress bar while toolpaths are\n"
      "generated (Ctrl-C presses its Cancel). Then the setup's operation tree and the setup\n"
      "sheet go to stdout; --post, --svg and --sheet write the G-code program, the hole map\n"
      "and the setup sheet as an HTML page.\n"
      "Exit status 0 when the run completed with every toolpath valid, 1 when the add-in refused\n"
      "or reported an error, some operation has no valid toolpath or the waiting was cancelled,\n"
      "2 for bad usage, an unknown name or an unreadable part.");
  make->add_option("part", options->part, "STEP file of the part (millimetres)")
      ->required()
      ->type_name("PART.step");
  make->add_option("--library", options->library,
                   "tool library as the dialog lists it: its path below "
                   "$APPDATA/Autodesk/CAM360/libraries/Local, e.g. Shop/Drills.json")
      ->required()
      ->type_name("NAME");
  make->add_option("--material", options->material, "material preset (see 'vantor materials list')")
      ->required()
      ->type_name("NAME");
  make->add_flag("--drilling", options->drilling, "tick \"Drilling\" (plain holes)");
  make->add_flag("--tapping", options->tapping, "tick \"Tapping (H6)\" (tapped holes)");
  make->add_option("--thread-cut", options->thread_cut,
                   "tick \"Thread Cutting\" and pick the range of thread sizes to thread-mill")
      ->type_name("MIN:MAX")
      ->check(CLI::Validator(check_thread_cut, ""));
  make->add_option("--bore", options->bore,
                   "tick \"Bore Milling\" and type the roughing and finishing end mill diameters")
      ->type_name("ROUGH,FINISH")
      ->check(CLI::Validator(check_bore, ""));
  make->add_option("--chamfer", options->chamfer,
                   "tick \"Chamfer 45° (G82)\" and type the spot drill diameter")
      ->type_name("DIA");
  make->add_option("--origin", options->origin,
                   "origin of the setup's work coordinate system in the part's coordinates, mm, "
                   "within 1e10 mm of the part's origin")
      ->type_name("X,Y,Z")
      ->check(CLI::Validator(check_point, ""));
  make->add_option("--z-axis", options->z_axis, "Z axis of the work coordinate system")
      ->type_name("X,Y,Z")
      ->check(CLI::Validator(check_direction, ""));
  make->add_option("--x-axis", options->x_axis, "X axis of the work coordinate system")
      ->type_name("X,Y,Z")
      ->check(CLI::Validator(check_direction, ""));
  make->add_option("--json", options->json_file,
                   "also write the operation tree as JSON: {\"setup\", \"operations\": [...]}")
      ->type_name("FILE");
  make->add_option("--holes-json", options->holes_json_file,
                   "also write the part's holes by side to FILE, as 'vantor holes --json' prints "
                   "them (with --all-sides, of every side), found before the Hole Maker runs; not "
                   "written when 'vantor holes' would fail")
      ->type_name("FILE");
  make->add_option(
          "--post", options->post_file,
          "write the setup's G-code program (mm) for the --machine to FILE; a name without an\n"
          "extension gets the machine's")
      ->type_name("FILE.nc");
  make->add_option("--machine", options->machine,
                   "post for this machine: a name from 'vantor machines list' (default fanuc) or a "
                   "machine definition file")
      ->type_name("NAME|FILE.json");
  make->add_option("--svg", options->svg_file,
                   "write the hole map (top view in the setup's WCS, holes numbered in machining "
                   "order) to FILE")
      ->type_name("FILE.svg");
  make->add_option("--sheet", options->sheet_file,
                   "write the setup sheet as one self-contained HTML page to print (part seen "
                   "from above, holes, tools, operations and times) to FILE")
      ->type_name("FILE.html");
  make->add_flag("--no-verify", options->no_verify,
                 "UNSAFE: post the program without checking it against the part (by default a "
                 "hole whose cut would damage the part is left out, with a warning, and the exit "
                 "status is 1)");
  make->add_flag("--renumber-tools", options->renumber_tools,
                 "give tools that share a number, or whose number or length offset the control "
                 "does not accept (1-99 unless the machine says otherwise), free numbers; the "
                 "program header, the tree and the "
                 "setup sheet name them (without it such a program is refused)");
  add_all_sides_flag(*make, options->all_sides);
  make->callback([options, &context] {
    HoleMakerRequest request = request_from(*options, context);
    if (!options->machine.empty()) {
      const auto machine = machine_named(options->machine);
      if (!machine) {
        context.exit_code = EXIT_USAGE;
        return;
      }
      request.machine = *machine;
    }
    context.exit_code = run_hole_maker_on_part(request);
  });
}

}  // namespace vantor::cli
