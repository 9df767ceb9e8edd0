#include "run_file_check.h"

#include <vector>

#include "host/cam/local_library_root.h"
#include "output_paths.h"
#include "program_outputs.h"
#include "user_environment.h"

namespace vantor::cli {

namespace {

std::vector<RunFile> common_inputs(const std::filesystem::path& part) {
  std::vector<RunFile> inputs{{"the part being read", part}};
  if (auto materials = user_materials_file()) {
    inputs.push_back({"the user material file", *materials});
  }
  return inputs;
}

void add_output(std::vector<RunFile>& outputs, const char* option,
                const std::optional<std::filesystem::path>& file) {
  if (file) {
    outputs.push_back({option, *file});
  }
}

}  // namespace

std::optional<std::string> refuse_make_outputs(const HoleMakerRequest& request) {
  std::vector<RunFile> inputs = common_inputs(request.part);
  if (const auto root = host::cam::tools::localLibraryRoot()) {
    const std::string url = std::string(host::cam::tools::kLocalLibraryUrlPrefix) + request.library;
    if (const auto library = host::cam::tools::resolveLocalLibraryUrl(url, *root)) {
      inputs.push_back({"the tool library in use", *library});
    }
  }
  std::vector<RunFile> outputs;
  add_output(outputs, "--json", request.json_file);
  if (request.post_file) {
    outputs.push_back({"--post", program_file(*request.post_file, request.machine)});
  }
  add_output(outputs, "--svg", request.svg_file);
  add_output(outputs, "--sheet", request.sheet_file);
  add_output(outputs, "--holes-json", request.holes_json_file);
  return refuse_outputs(inputs, outputs);
}

std::optional<std::string> refuse_search_outputs(const HoleSearcherRequest& request) {
  std::vector<RunFile> outputs;
  add_output(outputs, "--svg", request.svg_file);
  return refuse_outputs(common_inputs(request.part), outputs);
}

}  // namespace vantor::cli
