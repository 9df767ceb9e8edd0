#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host::sim {

// The tool of an operation as the host's browser shows it.
struct ToolSnapshot {
  std::optional<long long> number;   // "tool_number", when the tool has one
  std::string type;                  // "tool_type", e.g. "drill"
  std::string name;                  // Tool::name
  std::optional<double> diameterMm;  // "tool_diameter" in mm, when the tool has one
};

// One item of a setup's operation tree: an operation or a folder, as a person sees it in the
// host's browser.
struct OperationNode {
  std::string name;
  std::string strategy;
  std::optional<ToolSnapshot> tool;
  // Every parameter whose expression was written (by the add-in, through an input or on the
  // operation), in the order first written, with its current expression.
  std::vector<std::pair<std::string, std::string>> writtenParameters;
  // Every parameter with its current expression, in the catalogue's order.
  std::vector<std::pair<std::string, std::string>> allParameters;
  // Entity tokens of the faces (or other objects) in the geometry parameters.
  std::vector<std::string> faceTokens;
  // "" before generation; "valid" or "error: <reason>" after the host processed it.
  std::string generationState;
  // Folders only: their operations, in order.
  std::vector<OperationNode> children;
};

// The tree as indented lines, one per operation or folder, then one per written parameter
// ("    cycleType = 'deep-drilling'") and the generation state, as a console front end prints
// it.
std::vector<std::string> describe(const std::vector<OperationNode>& tree);

}  // namespace host::sim
