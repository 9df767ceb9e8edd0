#include "vantor_main.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <exception>
#include <iostream>

#include "batch_command.h"
#include "cli_context.h"
#include "demo_command.h"
#include "holes_command.h"
#include "libraries_command.h"
#include "machines_command.h"
#include "make_command.h"
#include "materials_command.h"
#include "process_end.h"
#include "search_command.h"
#include "user_environment.h"
#include "verify_command.h"

namespace {

using vantor::cli::CliContext;

std::string appdata_help() {
  const auto fallback = vantor::cli::default_appdata();
  return "Environment:\n"
         "  APPDATA           where the add-in keeps its user files (as on the real host);\n"
         "                    when unset, vantor sets it to ${XDG_DATA_HOME:-$HOME/.local/share}"
         "\n                    (here: " +
         fallback.value_or("neither is set") +
         ")\n"
         "  VANTOR_ADDIN_DIR  the add-in folder to load when --addin is not given\n"
         "\nExit status: 0 success, 1 the add-in reported an error, 2 bad usage, an unreadable\n"
         "or broken part file, or a tool library the host cannot read.";
}

}  // namespace

namespace vantor::cli {

void run_vantor(int argc, char** argv) {
  CliContext context;
  context.addin_dir = VANTOR_DEFAULT_ADDIN_DIR;

  CLI::App app("Runs the OSTREL TOOLS add-in in the simulated CAM host.", "vantor");
  app.footer(appdata_help());
  app.require_subcommand(1);
  app.fallthrough();  // --addin may also follow the subcommand
  app.add_option("--addin", context.addin_dir, "the add-in folder the host loads")
      ->envname("VANTOR_ADDIN_DIR")
      ->check(CLI::ExistingDirectory)
      ->type_name("DIR")
      ->capture_default_str();

  vantor::cli::add_search_command(app, context);
  vantor::cli::add_make_command(app, context);
  vantor::cli::add_demo_command(app, context);
  vantor::cli::add_materials_command(app, context);
  vantor::cli::add_libraries_command(app, context);
  vantor::cli::add_machines_command(app, context);
  vantor::cli::add_holes_command(app, context);
  vantor::cli::add_batch_command(app, context);
  vantor::cli::add_verify_command(app, context);
  for (CLI::App* subcommand : app.get_subcommands({})) {
    subcommand->footer(appdata_help());
  }

  // Before any subcommand runs: the add-in reads APPDATA when it loads.
  vantor::cli::ensure_appdata();
  // A file size limit then fails the write that crosses it (EFBIG), which the output writer
  // reports and cleans up after, instead of ending the program with a half-written file.
  std::signal(SIGXFSZ, SIG_IGN);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int shown = app.exit(error);
    vantor::cli::end_process(shown == 0 ? vantor::cli::EXIT_OK : vantor::cli::EXIT_USAGE);
  } catch (const std::exception& error) {
    std::cerr << "vantor: " << error.what() << '\n';
    vantor::cli::end_process(vantor::cli::EXIT_ADDIN_ERROR);
  }
  vantor::cli::end_process(context.exit_code);
}

}  // namespace vantor::cli
