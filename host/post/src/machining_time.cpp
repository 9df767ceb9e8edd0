#include "host/post/machining_time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host::post {

using cam::toolpath::CycleKind;
using cam::toolpath::DrillCycle;
using cam::toolpath::Move;
using cam::toolpath::MoveKind;
using cam::toolpath::Point3;
using cam::toolpath::Toolpath;

namespace {

double minutesAt(double length, double rate) {
  return rate > 0.0 ? length / rate : 0.0;
}

double length3(const Point3& a, const Point3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// Length of a helical arc: the swept angle about the centre, with the climb.
double arcLength(const Point3& from, const Move& move) {
  const double r = std::hypot(from.x - move.centre.x, from.y - move.centre.y);
  const double a0 = std::atan2(from.y - move.centre.y, from.x - move.centre.x);
  const double a1 = std::atan2(move.to.y - move.centre.y, move.to.x - move.centre.x);
  double sweep = move.kind == MoveKind::ArcCCW ? a1 - a0 : a0 - a1;
  while (sweep <= 1e-12) {
    sweep += 2.0 * std::numbers::pi;
  }
  return std::hypot(sweep * r, move.to.z - from.z);
}

// One hole of a canned cycle from the R plane and back to it.
double cycleMinutes(const DrillCycle& cycle, double depth, const MachineModel& machine) {
  double minutes = 0.0;
  switch (cycle.kind) {
    case CycleKind::Drilling:
    case CycleKind::CounterBoring:
      minutes = minutesAt(depth, cycle.feed) + minutesAt(depth, machine.rapidRate);
      break;
    case CycleKind::RightTapping:
    case CycleKind::LeftTapping:
      minutes = 2.0 * minutesAt(depth, cycle.feed);
      break;
    case CycleKind::DeepDrilling: {
      // Each peck goes back to R and comes down again at rapid.
      minutes = minutesAt(depth, cycle.feed);
      for (double reached = cycle.peck; reached < depth; reached += cycle.peck) {
        minutes += 2.0 * minutesAt(reached, machine.rapidRate);
      }
      minutes += minutesAt(depth, machine.rapidRate);
      break;
    }
    case CycleKind::ChipBreaking: {
      const double pecks = std::max(0.0, std::ceil(depth / cycle.peck) - 1.0);
      minutes = minutesAt(depth, cycle.feed) +
                2.0 * pecks * minutesAt(machine.peckRelief, machine.rapidRate) +
                minutesAt(depth, machine.rapidRate);
      break;
    }
  }
  return minutes + cycle.dwell / 60.0;
}

double cycleSeconds(const Toolpath& path, const DrillCycle& cycle, const MachineModel& machine) {
  if (cycle.points.empty()) {
    return 0.0;
  }
  double minutes = minutesAt(path.clearanceZ - cycle.points.front().retractZ, machine.rapidRate) +
                   minutesAt(path.clearanceZ - cycle.points.back().retractZ, machine.rapidRate);
  for (std::size_t i = 0; i < cycle.points.size(); ++i) {
    const auto& point = cycle.points[i];
    if (i > 0) {
      const auto& previous = cycle.points[i - 1];
      const double travelZ = point.riseTo ? *point.riseTo : previous.retractZ;
      minutes += minutesAt(travelZ - previous.retractZ + std::abs(travelZ - point.retractZ) +
                               distance(previous.at, point.at),
                           machine.rapidRate);
    }
    minutes += cycleMinutes(cycle, point.retractZ - point.z, machine);
  }
  return minutes * 60.0;
}

double moveSeconds(const Toolpath& path, const MachineModel& machine) {
  if (path.moves.empty()) {
    return 0.0;
  }
  double minutes = 0.0;
  Point3 at = path.moves.front().to;
  for (std::size_t i = 1; i < path.moves.size(); ++i) {
    const Move& move = path.moves[i];
    switch (move.kind) {
      case MoveKind::Rapid:
        minutes += minutesAt(length3(at, move.to), machine.rapidRate);
        break;
      case MoveKind::Feed:
        minutes += minutesAt(length3(at, move.to), move.feed);
        break;
      case MoveKind::ArcCW:
      case MoveKind::ArcCCW:
        minutes += minutesAt(arcLength(at, move), move.feed);
        break;
    }
    at = move.to;
  }
  minutes += minutesAt(std::max(0.0, path.clearanceZ - at.z), machine.rapidRate);
  return minutes * 60.0;
}

}  // namespace

double machiningSeconds(const Toolpath& path, const MachineModel& machine) {
  return path.cycle ? cycleSeconds(path, *path.cycle, machine) : moveSeconds(path, machine);
}

}  // namespace host::post
