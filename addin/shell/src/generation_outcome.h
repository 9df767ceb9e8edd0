#pragma once

#include <string>
#include <vector>

#include "host/api/adsk.h"

namespace vantor {

// An operation the host could not make a valid toolpath for, with the host's reason.
struct OperationWithoutToolpath {
  std::string name;
  std::string reason;
};

// The operations of `operations` (in their order) that have no valid toolpath once generation
// has completed. Items that are not operations are passed over. Failing host calls propagate.
std::vector<OperationWithoutToolpath> operations_without_toolpath(
    const host::core::ObjectCollection& operations);

// The Hole Maker's last word: "Hole Maker completed: <n> operation(s) created!" when every
// toolpath is valid; otherwise how many of the created operations have no valid toolpath,
// then one line per such operation with the host's reason.
std::string final_message(std::size_t created,
                          const std::vector<OperationWithoutToolpath>& without_toolpath);

}  // namespace vantor
