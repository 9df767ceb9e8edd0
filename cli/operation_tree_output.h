#pragma once

// A setup's operation tree, as the host's browser shows it, written for a person (text) and
// for programs (JSON).

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/sim/operation_tree.h"

namespace vantor::cli {

// The setup's name, then each folder and operation indented by depth: an operation with its
// tool (number, type, diameter), how many faces it machines and its key settings (cycle,
// heights, spindle speed, feeds) as the add-in wrote them; an operation the host could not make
// a toolpath for is marked "NO TOOLPATH: <the host's reason>".
void print_operation_tree(std::ostream& out, const std::string& setup_name,
                          const std::vector<host::sim::OperationNode>& tree);

// {"setup": NAME, "operations": [ITEM, ...]}; an ITEM is {"name", "strategy", "tool": null or
// {"number", "type", "name", "diameter_mm"}, "parameters": {name: expression, ...} (every
// parameter written), "faces": count, "toolpath_error": the host's reason (only for an
// operation without a valid toolpath), "operations": [ITEM, ...] (folders only)}.
nlohmann::ordered_json operation_tree_json(const std::string& setup_name,
                                           const std::vector<host::sim::OperationNode>& tree);

}  // namespace vantor::cli
