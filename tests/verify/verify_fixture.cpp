#include "verify_fixture.h"

#include <numbers>

namespace verify_test {

host::cam::tools::ToolRecord LibraryTool::record() const {
  host::cam::tools::ToolRecord tool;
  tool.type = type;
  tool.number = 1;
  tool.diameter = diameter / 10.0;
  if (pointAngle > 0.0) {
    tool.pointAngle = pointAngle * std::numbers::pi / 180.0;
  }
  if (pitch > 0.0) {
    tool.threadPitch = pitch / 10.0;
  }
  if (fluteLength > 0.0) {
    tool.fluteLength = fluteLength / 10.0;
  }
  if (bodyLength > 0.0) {
    tool.bodyLength = bodyLength / 10.0;
  }
  for (const auto& segment : holderMm) {
    tool.holder.push_back(
        {segment.height / 10.0, segment.lowerDiameter / 10.0, segment.upperDiameter / 10.0});
  }
  return tool;
}

toolpath::Toolpath drilling(const std::string& name, const std::vector<toolpath::Point3>& points,
                            double retractZ, double clearanceZ) {
  toolpath::Toolpath path;
  path.operationName = name;
  path.strategy = "drill";
  path.clearanceZ = clearanceZ;
  path.retractZ = retractZ;
  toolpath::DrillCycle cycle;
  cycle.retractZ = retractZ;
  cycle.feed = 100.0;
  for (const auto& point : points) {
    cycle.points.push_back({{point.x, point.y}, point.z, retractZ, std::nullopt});
    path.holes.push_back({{point.x, point.y}, 3.0, 0.0, point.z});
  }
  path.cycle = cycle;
  return path;
}

toolpath::Toolpath helicalBore(toolpath::Point2 axis, double orbit, double topZ, double bottomZ,
                               double holeRadius) {
  using toolpath::MoveKind;
  toolpath::Toolpath path;
  path.operationName = "Bore";
  path.strategy = "bore";
  path.clearanceZ = topZ + 10.0;
  path.retractZ = topZ + 5.0;
  auto move = [&](MoveKind kind, double x, double y, double z) {
    path.moves.push_back({kind, {x, y, z}, axis, 500.0});
  };
  move(MoveKind::Rapid, axis.x, axis.y, path.clearanceZ);
  move(MoveKind::Rapid, axis.x, axis.y, path.retractZ);
  move(MoveKind::Feed, axis.x, axis.y, topZ);
  move(MoveKind::Feed, axis.x + orbit, axis.y, topZ);
  const int turns = 4;
  const double drop = (topZ - bottomZ) / turns;
  for (int turn = 0; turn <= turns; ++turn) {
    const double z = std::max(bottomZ, topZ - drop * turn);
    move(MoveKind::ArcCCW, axis.x - orbit, axis.y, std::max(bottomZ, z - drop / 2.0));
    move(MoveKind::ArcCCW, axis.x + orbit, axis.y, std::max(bottomZ, z - drop));
  }
  move(MoveKind::Feed, axis.x, axis.y, bottomZ);
  move(MoveKind::Rapid, axis.x, axis.y, path.retractZ);
  path.holes.push_back({axis, holeRadius, topZ, bottomZ});
  return path;
}

std::vector<verify::Violation> check(const std::vector<verify::SetupBody>& bodies,
                                     const toolpath::Toolpath& path, const verify::Cutter& cutter) {
  verify::PartGrid grid(bodies);
  return verify::checkMotions(grid, {{path.operationName, cutter}}, verify::motionsOf(path, 0));
}

std::vector<verify::SetupBody> plateBody(const host::occt::PartBuilder& part) {
  return {{"Plate", part.shape()}};
}

}  // namespace verify_test
