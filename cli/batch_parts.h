#pragma once

// The parts of a batch: every STEP file below a folder, each with its output folder.

#include <filesystem>
#include <string>
#include <vector>

namespace vantor::cli {

struct BatchPart {
  std::filesystem::path file;
  // Below the batch's folder, "/" between the parts, e.g. "plates/p1.step".
  std::string relative;
  // The output folder: the batch's output folder, then the part's relative path.
  std::filesystem::path folder;
};

// Every file below `root` (any depth, links to folders not entered) whose name ends in .step or
// .stp in any letter case, in byte order of their relative paths; files below `skip` (the
// output folder, when it lies inside) are left out.
std::vector<BatchPart> find_batch_parts(const std::filesystem::path& root,
                                        const std::filesystem::path& out,
                                        const std::filesystem::path& skip);

}  // namespace vantor::cli
