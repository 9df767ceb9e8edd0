// The driver's view of the document's CAM side: the operation tree of a setup, and the
// switches a test uses on toolpath generation and operation adding.
#include <cstdio>

#include "host/cam/machining_engine.h"
#include "host/cam/toolpath_generation.h"
#include "host/sim/driver.h"
#include "host_state.h"
#include "setup_in_front.h"

namespace host::sim {

namespace {

std::string stateText(const cam::GenerationState& generation) {
  using Status = cam::GenerationState::Status;
  switch (generation.status) {
    case Status::NotGenerated:
      return "";
    case Status::Generating:
      return "generating";
    case Status::Valid:
      return "valid";
    case Status::Error:
      return "error: " + generation.error;
  }
  return "";
}

void fillParameters(const cam::ParameterStore& store, OperationNode& node) {
  for (const std::size_t index : store.writeOrder()) {
    node.writtenParameters.emplace_back(store.definition(index).name,
                                        cam::displayedExpression(store, index));
  }
  for (const std::size_t index : store.offered()) {
    node.allParameters.emplace_back(store.definition(index).name,
                                    cam::displayedExpression(store, index));
    for (const auto& object : store.state(index).objects) {
      if (const auto face = fusion::BRepFace::cast(object)) {
        node.faceTokens.push_back(face->entityToken());
      }
    }
  }
}

std::vector<OperationNode> nodesOf(const cam::ModelOperations& list) {
  std::vector<OperationNode> nodes;
  for (const auto& item : list.items()) {
    OperationNode node;
    if (const auto operation = std::dynamic_pointer_cast<cam::ModelOperation>(item)) {
      node.name = operation->nameText();
      node.strategy = operation->strategyName();
      if (const auto& tool = operation->toolHandle()) {
        const cam::ToolData data = cam::readToolData(tool);
        node.tool = ToolSnapshot{data.number, data.type, data.name, data.diameterMm};
      }
      fillParameters(*operation->store(), node);
      node.generationState = stateText(operation->generation());
    } else if (const auto folder = std::dynamic_pointer_cast<cam::ModelFolder>(item)) {
      node.name = folder->nameText();
      node.strategy = "folder";
      fillParameters(*folder->store(), node);
      node.children = nodesOf(*folder->operationList());
    }
    nodes.push_back(std::move(node));
  }
  return nodes;
}

std::string toolText(const ToolSnapshot& tool) {
  std::string text = "tool";
  if (tool.number) {
    text += " T" + std::to_string(*tool.number);
  }
  text += " " + tool.type + " \"" + tool.name + "\"";
  if (tool.diameterMm) {
    char diameter[32];
    std::snprintf(diameter, sizeof diameter, " ø%.3f mm", *tool.diameterMm);
    text += diameter;
  }
  return text;
}

void describeInto(const std::vector<OperationNode>& nodes, const std::string& indent,
                  std::vector<std::string>& lines) {
  for (const auto& node : nodes) {
    std::string line = indent + node.strategy + " \"" + node.name + "\"";
    if (node.tool) {
      line += " [" + toolText(*node.tool) + "]";
    } else if (node.strategy != "folder") {
      line += " [no tool]";
    }
    if (!node.generationState.empty()) {
      line += " " + node.generationState;
    }
    lines.push_back(line);
    for (const auto& [name, expression] : node.writtenParameters) {
      lines.push_back(indent + "    " + name + " = " + expression);
    }
    describeInto(node.children, indent + "  ", lines);
  }
}

}  // namespace

std::vector<OperationNode> Driver::operationTree(const std::string& setupName) const {
  const OwnHostCalls own(*state_);
  // What the worker finished is in the browser by the time the person looks.
  state_->cam->generator().applyResults();
  const auto setup = setupInFront(*state_, setupName);
  return setup ? nodesOf(*setup->operationList()) : std::vector<OperationNode>{};
}

void Driver::holdToolpathGeneration(bool held) {
  state_->cam->generator().hold(held);
}

void Driver::cancelToolpathGeneration() {
  state_->cam->generator().cancel();
}

void Driver::refuseOperationAdds(int count) {
  state_->cam->refusedAdds = count;
}

void Driver::useToolpathEngine(std::shared_ptr<cam::ToolpathEngine> engine) {
  state_->cam->generator().setEngine(engine ? std::move(engine)
                                            : cam::makeMachiningToolpathEngine());
}

std::vector<std::string> describe(const std::vector<OperationNode>& tree) {
  std::vector<std::string> lines;
  describeInto(tree, "", lines);
  return lines;
}

}  // namespace host::sim
