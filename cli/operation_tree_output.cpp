#include "operation_tree_output.h"

#include <array>
#include <cstdio>
#include <optional>
#include <utility>

namespace vantor::cli {

namespace {

const std::string FOLDER_STRATEGY = "folder";
// How the host marks an operation whose toolpath it could not make: "error: <reason>".
const std::string GENERATION_ERROR_PREFIX = "error: ";

// The settings a machinist checks first, with the label they are shown under, in this order.
const std::array<std::pair<const char*, const char*>, 12> KEY_SETTINGS = {{
    {"cycleType", "cycle"},
    {"dwellingPeriod", "dwell"},
    {"topHeight_mode", "top"},
    {"topHeight_offset", "top offset"},
    {"bottomHeight_mode", "bottom"},
    {"bottomHeight_offset", "bottom offset"},
    {"threadPitch", "pitch"},
    {"tool_spindleSpeed", "spindle rpm"},
    {"tool_feedPerRevolution", "feed/rev"},
    {"tool_feedCutting", "cutting feed"},
    {"tool_feedPlunge", "plunge feed"},
    {"stockToLeave", "stock to leave"},
}};

std::string millimetres(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string tool_text(const host::sim::ToolSnapshot& tool) {
  std::string text = "T";
  text += tool.number ? std::to_string(*tool.number) : "?";
  text += " " + tool.type;
  if (tool.diameterMm) {
    text += " ø" + millimetres(*tool.diameterMm) + " mm";
  }
  if (!tool.name.empty()) {
    text += " \"" + tool.name + "\"";
  }
  return text;
}

// The host's reason when the operation has no valid toolpath; nothing otherwise.
std::optional<std::string> generation_error(const host::sim::OperationNode& node) {
  if (node.generationState.rfind(GENERATION_ERROR_PREFIX, 0) != 0) {
    return std::nullopt;
  }
  return node.generationState.substr(GENERATION_ERROR_PREFIX.size());
}

const std::string* written(const host::sim::OperationNode& node, const std::string& name) {
  for (const auto& [parameter, expression] : node.writtenParameters) {
    if (parameter == name) {
      return &expression;
    }
  }
  return nullptr;
}

void print_node(std::ostream& out, const host::sim::OperationNode& node, int depth) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  if (node.strategy == FOLDER_STRATEGY) {
    out << indent << node.name << "/\n";
    for (const auto& child : node.children) {
      print_node(out, child, depth + 1);
    }
    return;
  }
  out << indent << node.name << "  [" << node.strategy << "]";
  out << "  " << (node.tool ? tool_text(*node.tool) : "no tool");
  out << "  " << node.faceTokens.size() << " face(s)\n";
  std::string settings;
  for (const auto& [parameter, label] : KEY_SETTINGS) {
    if (const std::string* expression = written(node, parameter)) {
      settings += (settings.empty() ? "" : ", ") + std::string(label) + " " + *expression;
    }
  }
  if (!settings.empty()) {
    out << indent << "    " << settings << '\n';
  }
  if (const auto error = generation_error(node)) {
    out << indent << "    NO TOOLPATH: " << *error << '\n';
  }
}

nlohmann::ordered_json item_json(const host::sim::OperationNode& node) {
  nlohmann::ordered_json item;
  item["name"] = node.name;
  item["strategy"] = node.strategy;
  if (node.tool) {
    nlohmann::ordered_json tool;
    tool["number"] = node.tool->number ? nlohmann::ordered_json(*node.tool->number) : nullptr;
    tool["type"] = node.tool->type;
    tool["name"] = node.tool->name;
    tool["diameter_mm"] =
        node.tool->diameterMm ? nlohmann::ordered_json(*node.tool->diameterMm) : nullptr;
    item["tool"] = std::move(tool);
  } else {
    item["tool"] = nullptr;
  }
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  for (const auto& [parameter, expression] : node.writtenParameters) {
    parameters[parameter] = expression;
  }
  item["parameters"] = std::move(parameters);
  item["faces"] = node.faceTokens.size();
  if (const auto error = generation_error(node)) {
    item["toolpath_error"] = *error;
  }
  if (node.strategy == FOLDER_STRATEGY) {
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const auto& child : node.children) {
      children.push_back(item_json(child));
    }
    item["operations"] = std::move(children);
  }
  return item;
}

}  // namespace

void print_operation_tree(std::ostream& out, const std::string& setup_name,
                          const std::vector<host::sim::OperationNode>& tree) {
  out << setup_name << '\n';
  if (tree.empty()) {
    out << "  (no operations)\n";
  }
  for (const auto& node : tree) {
    print_node(out, node, 1);
  }
}

nlohmann::ordered_json operation_tree_json(const std::string& setup_name,
                                           const std::vector<host::sim::OperationNode>& tree) {
  nlohmann::ordered_json document;
  document["setup"] = setup_name;
  nlohmann::ordered_json operations = nlohmann::ordered_json::array();
  for (const auto& node : tree) {
    operations.push_back(item_json(node));
  }
  document["operations"] = std::move(operations);
  return document;
}

}  // namespace vantor::cli
