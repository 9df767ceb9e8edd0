#include "host/post/value_checks.h"

#include <cmath>
#include <cstdio>

#include "host/post/gcode_number.h"
#include "host/post/tool_numbers.h"

namespace host::post {

using cam::toolpath::GenerationResult;
using cam::toolpath::MoveKind;
using cam::toolpath::Toolpath;

namespace {

// A number as a person reads it in a message, whatever its size: plain up to 1e15, else in
// exponent form ("1e+300").
std::string valueText(double value) {
  if (!std::isfinite(value)) {
    return std::isnan(value) ? "not a number" : (value > 0 ? "infinite" : "minus infinite");
  }
  if (std::fabs(value) < 1e15) {
    return fixedNumber(value, std::fabs(value) < 10.0 ? 3 : 0);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

std::string speedProblem(double rpm, const ValueBounds& bounds) {
  if (!(rpm > 0.0)) {
    return "spindle speed S" + valueText(rpm) + " does not turn the tool";
  }
  if (!(rpm <= bounds.maxSpindleRpm)) {
    return "spindle speed S" + valueText(rpm) + " is beyond what any machine runs (at most " +
           valueText(bounds.maxSpindleRpm) + " rpm)";
  }
  return "";
}

std::string feedProblem(double feed, const ValueBounds& bounds) {
  if (!(feed > 0.0)) {
    return "feed F" + valueText(feed) + " does not move the tool";
  }
  if (!(feed <= bounds.maxFeed)) {
    return "feed F" + valueText(feed) + " is beyond what any machine runs (at most " +
           valueText(bounds.maxFeed) + " mm/min)";
  }
  return "";
}

std::string coordinateProblem(double value, const ValueBounds& bounds) {
  if (!(std::fabs(value) <= bounds.maxCoordinate)) {
    return "coordinate " + valueText(value) + " mm lies beyond any machine's travel (at most " +
           valueText(bounds.maxCoordinate) + " mm from the origin)";
  }
  return "";
}

}  // namespace

std::string implausibleValue(const Toolpath& toolpath, const ValueBounds& bounds) {
  if (auto problem = speedProblem(toolpath.spindleSpeed, bounds); !problem.empty()) {
    return problem;
  }
  for (const double z : {toolpath.clearanceZ, toolpath.retractZ}) {
    if (auto problem = coordinateProblem(z, bounds); !problem.empty()) {
      return problem;
    }
  }
  if (toolpath.cycle) {
    if (auto problem = feedProblem(toolpath.cycle->feed, bounds); !problem.empty()) {
      return problem;
    }
    for (const auto& point : toolpath.cycle->points) {
      for (const double value : {point.at.x, point.at.y, point.z}) {
        if (auto problem = coordinateProblem(value, bounds); !problem.empty()) {
          return problem;
        }
      }
    }
  }
  for (const auto& move : toolpath.moves) {
    if (move.kind != MoveKind::Rapid) {
      if (auto problem = feedProblem(move.feed, bounds); !problem.empty()) {
        return problem;
      }
    }
    for (const double value : {move.to.x, move.to.y, move.to.z, move.centre.x, move.centre.y}) {
      if (auto problem = coordinateProblem(value, bounds); !problem.empty()) {
        return problem;
      }
    }
  }
  return "";
}

std::vector<GenerationResult> withoutImplausibleValues(std::vector<GenerationResult> operations,
                                                       std::vector<std::string>& warnings,
                                                       const ValueBounds& bounds) {
  std::vector<cam::toolpath::ToolData> warned;
  for (GenerationResult& operation : operations) {
    if (!operation.ok()) {
      continue;
    }
    std::string problem = implausibleValue(*operation.toolpath, bounds);
    if (problem.empty()) {
      continue;
    }
    const auto tool = operation.toolpath->tool;
    bool known = false;
    for (const auto& other : warned) {
      known = known || sameTool(other, tool);
    }
    if (!known) {
      warned.push_back(tool);
      warnings.push_back(libraryEntryText(tool) + " left out: " + problem);
    }
    operation.error = "tool " + libraryEntryText(tool) + ": " + problem;
    operation.toolpath.reset();
  }
  return operations;
}

}  // namespace host::post
