#pragma once

#include <filesystem>
#include <vector>

namespace occt_test {

// The small parts the mutated-file tests start from, written as STEP into `folder`: a plate
// with a through hole, a counterbore and a blind hole, and an assembly placing a drilled block
// three times (nested). Returns the files.
std::vector<std::filesystem::path> writeMutationParts(const std::filesystem::path& folder);

}  // namespace occt_test
