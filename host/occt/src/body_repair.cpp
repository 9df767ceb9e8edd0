#include "body_repair.h"

#include <charconv>
#include <functional>
#include <utility>

#include "host/occt/body_repair_probe.h"
#include "import_notes.h"
#include "isolated_translation.h"
#include "tolerant_merge.h"

namespace host::occt {

namespace {

std::function<void(std::size_t)>& probe() {
  static std::function<void(std::size_t)> function;
  return function;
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
  if (probe()) {
    probe()(bodyIndex);
  }
  TopoDS_Shape repaired = mergeSameDomainTolerant(healShape(solid, tolerances), bodyName);
  noteItemFinished(bodyIndex);
  return repaired;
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
