#include "machine_option.h"

#include <iostream>
#include <stdexcept>

#include "host/post/machine_catalogue.h"
#include "printable_text.h"

namespace vantor::cli {

std::optional<host::post::MachineDefinition> machine_named(const std::string& name_or_file) {
  try {
    return host::post::loadMachine(name_or_file, host::post::bundledMachinesFolder());
  } catch (const std::invalid_argument& error) {
    std::cerr << "vantor: --machine: " << printable(error.what()) << '\n';
    return std::nullopt;
  }
}

}  // namespace vantor::cli
