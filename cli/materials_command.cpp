#include "materials_command.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_session.h"
#include "printable_text.h"
#include "vantor/material_ui/white_space.h"

namespace vantor::cli {

namespace {

using host::core::DialogResults;

// What a person knows of the dialog: the button that opens it and the inputs it drives,
// by the ids the host knows them by.
const std::string MANAGE_MATERIALS_BUTTON = "Manage Materials";
const std::string MATERIAL_LIST = "materialList";
const std::string PLACEHOLDER = "--- Select Material to Edit ---";
const std::string NEW_BUTTON = "newBtn";
const std::string DELETE_BUTTON = "deleteBtn";
const std::string FORM_GROUP = "formGroup";
const std::string NAME_INPUT = "matName";
const std::string SOURCE_INPUT = "matSource";
const std::string DRILL_VC_INPUT = "matDrillVc";
const std::string TIERS_INPUT = "matDrillFnTiers";
const std::string HELP_INPUT = "fnTiersHelp";
const std::string TAP_VC_INPUT = "matTapVc";
const std::string MILL_VC_INPUT = "matMillVc";
const std::string MILL_FZ_INPUT = "matMillFz";
// What the source line says for a material that only the user file holds.
const std::string SOURCE_CUSTOM = "Source: User (Custom)";

// Trimmed as the add-in trims a typed name, Unicode's spaces included.
std::string trimmed(const std::string& text) {
  return std::string(strip_white_space(text));
}

// The add-in loaded into a fresh host with the "Manage Materials" dialog open. Closes the
// dialog and unloads the add-in when it goes, as a person ends the session.
class MaterialDialog {
 public:
  // Nothing (after a line on stderr) when the dialog cannot be opened.
  static std::unique_ptr<MaterialDialog> open(const std::filesystem::path& addin_dir) {
    auto dialog = std::unique_ptr<MaterialDialog>(new MaterialDialog);
    if (!dialog->session_.load_addin(addin_dir)) {
      return nullptr;
    }
    const auto button = dialog->session_.button_id(MANAGE_MATERIALS_BUTTON);
    if (!button) {
      std::cerr << "vantor: the add-in shows no \"" << MANAGE_MATERIALS_BUTTON << "\" button\n";
      return nullptr;
    }
    dialog->driver().pressButton(*button);
    if (!dialog->driver().hasOpenDialog() || dialog->session_.addin_reported_error()) {
      std::cerr << "vantor: the \"" << MANAGE_MATERIALS_BUTTON << "\" dialog did not open\n";
      return nullptr;
    }
    return dialog;
  }

  ~MaterialDialog() {
    try {
      if (driver().hasOpenDialog()) {
        driver().pressCancel();
      }
      session_.host().unloadAddIn();
    } catch (const std::exception& error) {
      std::cerr << "vantor: " << error.what() << '\n';
    }
  }

  host::sim::Driver& driver() { return session_.driver(); }

  // The material list as the dialog shows it, without its placeholder.
  std::vector<std::string> materials() {
    std::vector<std::string> names = driver().dialog().input(MATERIAL_LIST).items;
    names.erase(std::remove(names.begin(), names.end(), PLACEHOLDER), names.end());
    return names;
  }

  bool lists(const std::string& name) {
    const std::vector<std::string> names = materials();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  // How many message boxes have been shown so far.
  std::size_t message_count() { return driver().messageBoxes().size(); }

  // Whether a message box with this title has been shown so far.
  bool showed(const std::string& title) {
    const auto& boxes = driver().messageBoxes();
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const host::sim::MessageBoxRecord& box) { return box.title == title; });
  }

 private:
  MaterialDialog() = default;
  HostSession session_;
};

void report_unknown_material(const std::string& name) {
  std::cerr << "vantor: no material named '" << printable(name)
            << "' in the list (see 'vantor materials list')\n";
}

// The form as the dialog shows it: the source line first, then one line per input in dialog
// order, then the state of "Delete/Reset Selected".
void print_form(const host::sim::DialogSnapshot& dialog) {
  std::cout << printable(dialog.input(SOURCE_INPUT).value) << '\n';
  for (const host::sim::InputSnapshot& input : dialog.input(FORM_GROUP).children) {
    if (input.id == SOURCE_INPUT || input.id == HELP_INPUT || !input.isShown) {
      continue;
    }
    std::cout << (input.label.empty() ? "" : input.label + ": ") << printable(input.value);
    if (input.id == NAME_INPUT) {
      std::cout << (input.isReadOnly ? " (read-only)" : " (editable)");
    }
    std::cout << '\n';
  }
  const host::sim::InputSnapshot& delete_button = dialog.input(DELETE_BUTTON);
  std::cout << delete_button.label << ": " << (delete_button.isEnabled ? "enabled" : "disabled")
            << '\n';
}

int run_list(const CliContext& context) {
  auto dialog = MaterialDialog::open(context.addin_dir);
  if (!dialog) {
    return EXIT_ADDIN_ERROR;
  }
  for (const std::string& name : dialog->materials()) {
    std::cout << printable(name) << '\n';
  }
  return EXIT_OK;
}

int run_show(const CliContext& context, const std::string& name) {
  auto dialog = MaterialDialog::open(context.addin_dir);
  if (!dialog) {
    return EXIT_ADDIN_ERROR;
  }
  if (!dialog->lists(name)) {
    report_unknown_material(name);
    return EXIT_USAGE;
  }
  const std::size_t boxes_before = dialog->message_count();
  dialog->driver().pick(MATERIAL_LIST, name);
  // The dialog reported why it could not show the record (the box is on stderr already), or
  // showed nothing at all for it, as for an empty record: the form is not this material's.
  if (dialog->message_count() > boxes_before || !dialog->driver().uncaughtErrors().empty()) {
    return EXIT_ADDIN_ERROR;
  }
  const host::sim::DialogSnapshot form = dialog->driver().dialog();
  if (form.input(NAME_INPUT).value != name) {
    std::cerr << "vantor: the dialog shows nothing for '" << printable(name)
              << "' (its record is empty)\n";
    return EXIT_ADDIN_ERROR;
  }
  print_form(form);
  return EXIT_OK;
}

struct SaveRequest {
  std::string name;
  double drill_vc = 0.0;
  std::string tiers;
  double tap_vc = 0.0;
  double mill_vc = 0.0;
  double mill_fz = 0.0;
  // The options given on the command line; the others keep what the form shows.
  CLI::Option* drill_vc_option = nullptr;
  CLI::Option* tiers_option = nullptr;
  CLI::Option* tap_vc_option = nullptr;
  CLI::Option* mill_vc_option = nullptr;
  CLI::Option* mill_fz_option = nullptr;
};

bool given(const CLI::Option* option) {
  return option != nullptr && option->count() > 0;
}

int run_save(const CliContext& context, const SaveRequest& request) {
  auto dialog = MaterialDialog::open(context.addin_dir);
  if (!dialog) {
    return EXIT_ADDIN_ERROR;
  }
  host::sim::Driver& driver = dialog->driver();
  // The add-in stores the name without surrounding whitespace, so that is the name to look for.
  const std::string listed_name = trimmed(request.name);
  if (!listed_name.empty() && dialog->lists(listed_name)) {
    driver.pick(MATERIAL_LIST, listed_name);
  } else {
    driver.pressInput(NEW_BUTTON);
    driver.type(NAME_INPUT, request.name);
  }
  if (given(request.drill_vc_option)) {
    driver.typeValue(DRILL_VC_INPUT, request.drill_vc);
  }
  if (given(request.tiers_option)) {
    driver.type(TIERS_INPUT, request.tiers);
  }
  if (given(request.tap_vc_option)) {
    driver.typeValue(TAP_VC_INPUT, request.tap_vc);
  }
  if (given(request.mill_vc_option)) {
    driver.typeValue(MILL_VC_INPUT, request.mill_vc);
  }
  if (given(request.mill_fz_option)) {
    driver.typeValue(MILL_FZ_INPUT, request.mill_fz);
  }
  // The message boxes the save shows reach stderr through the session as they appear.
  const bool closed = driver.pressOk();
  const bool saved = closed && dialog->showed("Save Complete") && driver.uncaughtErrors().empty();
  return saved ? EXIT_OK : EXIT_ADDIN_ERROR;
}

// Puts the add-in's own question to the person at the terminal; anything but y or yes is No.
std::optional<DialogResults> ask_on_terminal(const host::sim::MessageBoxRecord& question) {
  std::cerr << question.title << ": " << question.text << " [y/N] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    std::cerr << '\n';  // no answer typed (end of input): the prompt's line still ends
  }
  answer = trimmed(answer);
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes"
             ? DialogResults::DialogYes
             : DialogResults::DialogNo;
}

int run_delete(const CliContext& context, const std::string& name, bool yes) {
  auto dialog = MaterialDialog::open(context.addin_dir);
  if (!dialog) {
    return EXIT_ADDIN_ERROR;
  }
  if (!dialog->lists(name)) {
    report_unknown_material(name);
    return EXIT_USAGE;
  }
  host::sim::Driver& driver = dialog->driver();
  driver.pick(MATERIAL_LIST, name);
  const host::sim::DialogSnapshot form = driver.dialog();
  if (!form.input(DELETE_BUTTON).isEnabled) {
    std::cerr << "vantor: '" << printable(name)
              << "' is a built-in material you have not changed: there is nothing to delete or "
                 "reset\n";
    return EXIT_USAGE;
  }
  const bool custom_only = form.input(SOURCE_INPUT).value == SOURCE_CUSTOM;
  if (yes) {
    driver.answerNextMessageBox(DialogResults::DialogYes);
  } else if (isatty(STDIN_FILENO) != 0) {
    driver.answerQuestionsWith(ask_on_terminal);
  } else {
    driver.answerNextMessageBox(DialogResults::DialogNo);
  }
  const std::size_t boxes_before = driver.messageBoxes().size();
  driver.pressInput(DELETE_BUTTON);
  const auto& boxes = driver.messageBoxes();
  const bool answered_no =
      boxes.size() > boxes_before && boxes[boxes_before].answer == DialogResults::DialogNo;
  if (answered_no) {
    std::cerr << "vantor: nothing deleted (the confirmation was answered No; --yes answers Yes)\n";
    return EXIT_OK;
  }
  if (!dialog->showed("Success") || !driver.uncaughtErrors().empty()) {
    return EXIT_ADDIN_ERROR;
  }
  // The dialog's message says "deleted/reset"; which of the two happened is known here.
  std::cout << "'" << printable(name) << "' "
            << (custom_only ? "deleted: it was your own material, not a built-in one"
                            : "reset: your version is deleted, the built-in values apply again")
            << '\n';
  return EXIT_OK;
}

void add_list(CLI::App& materials, CliContext& context) {
  CLI::App* list = materials.add_subcommand(
      "list",
      "Print the material list of the dialog, one name a line, in the dialog's order. Control\n"
      "characters and backslashes in names are printed as escapes (\\n, \\t, \\x1b, \\\\).");
  list->callback([&context] { context.exit_code = run_list(context); });
}

void add_show(CLI::App& materials, CliContext& context) {
  auto name = std::make_shared<std::string>();
  CLI::App* show = materials.add_subcommand(
      "show",
      "Pick NAME in the dialog and print the form: source, name (and whether it is read-only),\n"
      "every field, and whether \"Delete/Reset Selected\" is enabled.");
  show->add_option("name", *name, "a material of the list")->required()->type_name("NAME");
  show->callback([name, &context] { context.exit_code = run_show(context, *name); });
}

void add_save(CLI::App& materials, CliContext& context) {
  auto request = std::make_shared<SaveRequest>();
  CLI::App* save = materials.add_subcommand(
      "save",
      "Pick NAME if the list has it (fields not given keep their values), else clear the form\n"
      "for a new material and type NAME; set the given fields; press \"Save and Close\".\n"
      "Exit status 1 when the dialog refuses the save.");
  save->add_option("name", request->name, "the material's name")->required()->type_name("NAME");
  request->drill_vc_option =
      save->add_option("--drill-vc", request->drill_vc, "Drilling Vc (m/min)")->type_name("V");
  request->tiers_option =
      save->add_option("--tiers", request->tiers, "Drilling Feed Tiers, e.g. \"2:0.03, 4:0.06\"")
          ->type_name("TEXT");
  request->tap_vc_option =
      save->add_option("--tap-vc", request->tap_vc, "Tapping Vc (m/min)")->type_name("V");
  request->mill_vc_option =
      save->add_option("--mill-vc", request->mill_vc, "Milling Vc (m/min)")->type_name("V");
  request->mill_fz_option =
      save->add_option("--fz", request->mill_fz, "Milling Fz (mm/tooth)")->type_name("V");
  save->callback([request, &context] { context.exit_code = run_save(context, *request); });
}

void add_delete(CLI::App& materials, CliContext& context) {
  auto name = std::make_shared<std::string>();
  auto yes = std::make_shared<bool>(false);
  CLI::App* remove = materials.add_subcommand(
      "delete",
      "Pick NAME and press \"Delete/Reset Selected\": your own material is deleted, your version\n"
      "of a built-in one is reset. The confirmation is answered Yes with --yes, else asked on\n"
      "the terminal, else answered No.");
  remove->add_option("name", *name, "a material of the list")->required()->type_name("NAME");
  remove->add_flag("--yes,-y", *yes, "answer Yes to the confirmation");
  remove->callback([name, yes, &context] { context.exit_code = run_delete(context, *name, *yes); });
}

}  // namespace

void add_materials_command(CLI::App& app, CliContext& context) {
  CLI::App* materials = app.add_subcommand(
      "materials",
      "Manage the material presets through the add-in's \"Manage Materials\" dialog.\n"
      "The user file is $APPDATA/OstrelTools/User_Materials.json.");
  materials->require_subcommand(1);
  add_list(*materials, context);
  add_show(*materials, context);
  add_save(*materials, context);
  add_delete(*materials, context);
}

}  // namespace vantor::cli
