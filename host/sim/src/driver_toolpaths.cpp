// The toolpaths the host keeps on a setup's operations, for the CLI and tests to post.
#include "host/cam/machined_toolpath.h"
#include "host/cam/toolpath_generation.h"
#include "host/sim/driver.h"
#include "host_state.h"
#include "setup_in_front.h"

namespace host::sim {

std::vector<cam::toolpath::GenerationResult> Driver::toolpaths(const std::string& setupName) const {
  const OwnHostCalls own(*state_);
  state_->cam->generator().applyResults();
  std::vector<cam::toolpath::GenerationResult> results;
  if (const auto setup = setupInFront(*state_, setupName)) {
    for (const auto& operation : setup->operationList()->allOperations()) {
      cam::toolpath::GenerationResult result;
      result.operationName = operation->nameText();
      const cam::GenerationState& generation = operation->generation();
      using Status = cam::GenerationState::Status;
      if (generation.status == Status::Valid && generation.toolpath) {
        result.toolpath = generation.toolpath->path;
      } else if (generation.status == Status::Error) {
        result.error = generation.error;
      } else if (generation.status == Status::Valid) {
        result.error = "No toolpath.";
      } else {
        result.error = "Not generated.";
      }
      results.push_back(std::move(result));
    }
  }
  return results;
}

}  // namespace host::sim
