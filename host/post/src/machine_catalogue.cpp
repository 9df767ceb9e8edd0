#include "host/post/machine_catalogue.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace host::post {

namespace fs = std::filesystem;

fs::path bundledMachinesFolder() {
  if (const char* configured = std::getenv("VANTOR_MACHINES_DIR"); configured && *configured) {
    return configured;
  }
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error && fs::is_directory(self.parent_path() / "machines", error)) {
    return self.parent_path() / "machines";
  }
#ifdef VANTOR_MACHINES_DIR
  return VANTOR_MACHINES_DIR;
#else
  return "machines";
#endif
}

std::vector<std::string> machineNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".json" && it->is_regular_file(error)) {
      names.push_back(it->path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf())) {
    throw std::invalid_argument("cannot read the machine definition " + file.string());
  }
  return text.str();
}

MachineDefinition definitionIn(const fs::path& file) {
  try {
    return machineFromJson(fileText(file));
  } catch (const std::invalid_argument& error) {
    throw std::invalid_argument(file.string() + ": " + error.what());
  }
}

}  // namespace

MachineDefinition loadMachine(const std::string& nameOrFile, const fs::path& folder) {
  const bool isFile =
      nameOrFile.find('/') != std::string::npos || fs::path(nameOrFile).extension() == ".json";
  if (isFile) {
    std::error_code error;
    if (fs::is_directory(nameOrFile, error) || !fs::exists(nameOrFile, error)) {
      throw std::invalid_argument("no machine definition file " + nameOrFile);
    }
    return definitionIn(nameOrFile);
  }
  const std::vector<std::string> names = machineNames(folder);
  if (std::find(names.begin(), names.end(), nameOrFile) == names.end()) {
    std::string known;
    for (const std::string& name : names) {
      known += (known.empty() ? "" : ", ") + name;
    }
    throw std::invalid_argument("no machine named '" + nameOrFile + "'; the machines are: " +
                                (known.empty() ? "none (" + folder.string() + ")" : known));
  }
  MachineDefinition machine = definitionIn(folder / (nameOrFile + ".json"));
  if (machine.name != nameOrFile) {
    throw std::invalid_argument((folder / (nameOrFile + ".json")).string() +
                                ": \"name\": must be the file's name, '" + nameOrFile + "'");
  }
  return machine;
}

}  // namespace host::post
