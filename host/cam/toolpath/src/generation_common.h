#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "host/cam/toolpath/geometry.h"
#include "host/cam/toolpath/operation_data.h"
#include "host/cam/toolpath/toolpath.h"

namespace host::cam::toolpath::detail {

// Lengths closer than this are taken as equal.
constexpr double kLengthTolerance = 1e-3;

// The error text of an operation the host cannot machine; empty when the checks pass that every
// strategy shares (a tool with a diameter, faces, vertical axes, a spindle speed).
std::string commonError(const OperationData& operation);

// Included tip angle in degrees: the tool's own, else the usual one of its type; 180 for flat
// tools.
double pointAngle(const ToolData& tool);

// Length of the tool's conical tip (0 for a flat tool).
double tipLength(const ToolData& tool);

// The toolpath with what every strategy fills in: name, strategy, tool, spindle, clearance
// and retract heights above the part.
Toolpath startToolpath(const OperationData& operation, const std::vector<Hole>& holes);

// The holes in a short visiting order, starting near the WCS origin.
std::vector<Hole> inVisitOrder(const std::vector<Hole>& holes, const std::stop_token& stop);

// The height of a top or bottom setting on a hole; nothing for a mode this host does not know
// (the chamfer mode is the drill strategy's own).
std::optional<double> heightOnHole(const HeightSetting& setting, const Hole& hole);

// "ø6.800 mm" with three decimals, for error texts.
std::string diameterText(double diameter);

MachinedHole machined(const Hole& hole);

}  // namespace host::cam::toolpath::detail
