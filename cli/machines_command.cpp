#include "machines_command.h"

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/post/machine_catalogue.h"
#include "machine_option.h"
#include "printable_text.h"

namespace vantor::cli {

namespace {

namespace post = host::post;

const std::string DEFAULT_MACHINE = post::MachineDefinition{}.name;

int run_list() {
  const auto folder = post::bundledMachinesFolder();
  const auto names = post::machineNames(folder);
  if (names.empty()) {
    std::cerr << "vantor: no machine definitions in " << folder.string() << '\n';
    return EXIT_USAGE;
  }
  int exit_code = EXIT_OK;
  for (const std::string& name : names) {
    try {
      const post::MachineDefinition machine = post::loadMachine(name, folder);
      std::string shown = machine.name + (machine.name == DEFAULT_MACHINE ? " (default)" : "");
      shown.resize(std::max<std::size_t>(shown.size(), 20), ' ');
      std::string dialect = post::dialectName(machine.dialect);
      dialect.resize(std::max<std::size_t>(dialect.size(), 10), ' ');
      std::cout << shown << dialect << printable(machine.description) << '\n';
    } catch (const std::invalid_argument& error) {
      std::cerr << "vantor: " << printable(error.what()) << '\n';
      exit_code = EXIT_USAGE;
    }
  }
  return exit_code;
}

int run_show(const std::string& name_or_file) {
  const auto machine = machine_named(name_or_file);
  if (!machine) {
    return EXIT_USAGE;
  }
  std::cout << post::machineToJson(*machine);
  return EXIT_OK;
}

}  // namespace

void add_machines_command(CLI::App& app, CliContext& context) {
  CLI::App* machines = app.add_subcommand(
      "machines",
      "The machines 'vantor make --machine' posts programs for: the bundled definitions in the\n"
      "\"machines\" folder beside vantor (or $VANTOR_MACHINES_DIR), or a definition file.");
  machines->callback([machines, &context] {
    if (machines->get_subcommands().empty()) {
      context.exit_code = run_list();
    }
  });

  CLI::App* list = machines->add_subcommand(
      "list", "Print the bundled machines, one a line: name, dialect, description.");
  list->callback([&context] { context.exit_code = run_list(); });

  auto name = std::make_shared<std::string>();
  CLI::App* show = machines->add_subcommand(
      "show",
      "Print a machine's definition as JSON with every key spelled out. Exit status 2 for an\n"
      "unknown name or a definition that cannot be used.");
  show->add_option("machine", *name, "a name from 'vantor machines list', or a definition file")
      ->required()
      ->type_name("NAME|FILE.json");
  show->callback([name, &context] { context.exit_code = run_show(*name); });
}

}  // namespace vantor::cli
