#include "body_repair.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

#include <BRepBuilderAPI_Copy.hxx>

#include "body_check.h"
#include "face_healing.h"
#include "host/occt/body_repair_probe.h"
#include "import_notes.h"
#include "isolated_translation.h"
#include "repair_budget.h"
#include "tolerant_merge.h"

namespace host::occt {

namespace {

std::function<void(std::size_t)>& probe() {
  static std::function<void(std::size_t)> function;
  return function;
}

// A sound solid as it is; one whose faces alone fail the checks with those faces healed; any
// other, or one that healing its faces leaves unsound, healed as a whole. Healing changes the
// shape it is given in place, so it gets a copy: the solid as read stays as it was, for a body
// kept as read when its repair runs past its budget while the repair goes on.
TopoDS_Shape healedIfBroken(const TopoDS_Shape& solid, const HealingTolerances& tolerances) {
  const SolidDefects defects = findDefects(solid, tolerances.precision);
  if (defects.sound()) {
    return solid;
  }
  if (!defects.wholeSolid) {
    if (std::optional<TopoDS_Shape> healed =
            healBrokenFaces(BRepBuilderAPI_Copy(solid).Shape(), defects.brokenFaces, tolerances)) {
      return *healed;
    }
  }
  return healShape(BRepBuilderAPI_Copy(solid).Shape(), tolerances);
}

std::string secondsText(std::chrono::milliseconds time) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(time.count()) / 1000.0);
  return text;
}

}  // namespace

void setBodyRepairProbe(std::function<void(std::size_t bodyIndex)> function) {
  probe() = std::move(function);
}

TopoDS_Shape repairedBody(std::size_t bodyIndex, const TopoDS_Shape& solid,
                          const std::string& bodyName, const HealingTolerances& tolerances,
                          const BodiesLeftAsRead& leftAsRead) {
  if (leftAsRead.count(bodyIndex) != 0) {
    noteSkipped(bodyName +
                ": kept as read, not healed and its faces not merged (its repair crashed or did "
                "not end in an earlier attempt)");
    return solid;
  }
  noteItemStarted(bodyIndex);
  const auto repair = [bodyIndex, solid, bodyName, tolerances] {
    if (probe()) {
      probe()(bodyIndex);
    }
    return mergeSameDomainTolerant(healedIfBroken(solid, tolerances), bodyName);
  };
  // Only a translation child may leave a repair running: it ends as soon as its answer is out.
  if (!inTranslationChild()) {
    TopoDS_Shape repaired = repair();
    noteItemFinished(bodyIndex);
    return repaired;
  }
  const std::chrono::milliseconds budget = repairBudget(faceCountOf(solid));
  std::optional<TopoDS_Shape> repaired = repairWithin(budget, repair);
  noteItemFinished(bodyIndex);
  if (!repaired) {
    noteSkipped(bodyName + ": kept as read, not healed and its faces not merged (its repair ran " +
                "past its time budget of " + secondsText(budget) + ")");
    return solid;
  }
  return *repaired;
}

std::string bodiesAsText(const BodiesLeftAsRead& bodies) {
  std::string text;
  for (const std::uint64_t body : bodies) {
    text += (text.empty() ? "" : ",") + std::to_string(body);
  }
  return text;
}

bool parseBodies(const std::string& text, BodiesLeftAsRead& bodies) {
  bodies.clear();
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    std::uint64_t body = 0;
    const auto [next, error] = std::from_chars(at, end, body);
    if (error != std::errc() || (next != end && *next != ',')) {
      return false;
    }
    bodies.insert(body);
    at = next == end ? end : next + 1;
    if (next != end && at == end) {
      return false;  // a trailing comma
    }
  }
  return true;
}

}  // namespace host::occt
