#pragma once

#include <string>
#include <vector>

#include "host/cam/toolpath/operation_data.h"

namespace toolpath_test {

using host::cam::toolpath::HoleSegment;
using host::cam::toolpath::OperationData;
using host::cam::toolpath::ToolData;

inline ToolData makeTool(std::string type, double diameter, long long number, double angle = 0.0,
                         double pitch = 0.0) {
  ToolData tool;
  tool.type = std::move(type);
  tool.diameter = diameter;
  tool.number = number;
  tool.pointAngle = angle;
  tool.threadPitch = pitch;
  tool.flutes = 2;
  tool.name = tool.type + " " + std::to_string(diameter);
  return tool;
}

// A vertical cylindrical face at (x, y) from `top` down to `bottom`.
inline HoleSegment face(double x, double y, double top, double bottom, double diameter) {
  HoleSegment segment;
  segment.axis = {x, y};
  segment.top = top;
  segment.bottom = bottom;
  segment.radius = diameter / 2.0;
  return segment;
}

// Drill operations as the add-in sets them up, with cutting data filled in.
inline OperationData spotOperation(std::vector<HoleSegment> faces) {
  OperationData op;
  op.name = "Center Drill (Normal Holes)";
  op.strategy = "drill";
  op.tool = makeTool("spot drill", 10.0, 1, 90.0);
  op.faces = std::move(faces);
  op.cycleType = "drilling";
  op.autoMergeHoleSegments = true;
  op.bottomHeight = {"from hole top", -1.0};
  op.spindleSpeed = 1000.0;
  op.useFeedPerRevolution = true;
  op.feedPerRevolution = 0.1;
  return op;
}

inline OperationData drillOperation(double diameter, bool through, std::vector<HoleSegment> faces,
                                    long long number = 2) {
  OperationData op;
  op.name = "Drill \u2300" + std::to_string(diameter);
  op.strategy = "drill";
  op.tool = makeTool("drill", diameter, number, 118.0);
  op.faces = std::move(faces);
  op.cycleType = "deep-drilling";
  op.autoMergeHoleSegments = true;
  op.bottomHeight = {"from hole bottom", 0.0};
  op.drillTipThroughBottom = through;
  op.spindleSpeed = 1200.0;
  op.feedPlunge = 120.0;
  return op;
}

inline OperationData tapOperation(double nominal, double pitch, std::vector<HoleSegment> faces) {
  OperationData op;
  op.name = "Tap M" + std::to_string(nominal);
  op.strategy = "drill";
  op.tool = makeTool("tap right hand", nominal, 3, 0.0, pitch);
  op.faces = std::move(faces);
  op.cycleType = "right-tapping";
  op.bottomHeight = {"from hole bottom", 0.0};
  op.threadPitch = pitch;
  op.spindleSpeed = 400.0;
  return op;
}

inline OperationData threadOperation(double toolDiameter, double pitch, double offset,
                                     std::vector<HoleSegment> faces) {
  OperationData op;
  op.name = "Thread (Mill) M8x1.25";
  op.strategy = "thread";
  op.tool = makeTool("thread mill", toolDiameter, 4, 0.0, pitch);
  op.faces = std::move(faces);
  op.threadPitch = pitch;
  op.pitchDiameterOffset = offset;
  op.threadingHand = "right";
  op.bottomHeight = {"from hole bottom", 0.0};
  op.topHeight = {"from hole top", 0.0};
  op.doMultiplePasses = true;
  op.stepover = 0.5;
  op.spindleSpeed = 5000.0;
  op.feedCutting = 400.0;
  op.feedPlunge = 130.0;
  return op;
}

inline OperationData boreOperation(double toolDiameter, bool stock,
                                   std::vector<HoleSegment> faces) {
  OperationData op;
  op.name = stock ? "Roughing (Bore)" : "Finishing (Bore)";
  op.strategy = "bore";
  op.tool = makeTool("flat end mill", toolDiameter, 5);
  op.faces = std::move(faces);
  op.topHeight = {"from hole top", 0.0};
  op.bottomHeight = {"from hole bottom", 0.0};
  op.useStockToLeave = stock;
  op.stockToLeave = 0.2;
  op.plungeAngle = 4.0;
  op.spindleSpeed = 4775.0;
  op.feedCutting = 764.0;
  op.feedPlunge = 254.0;
  return op;
}

}  // namespace toolpath_test
