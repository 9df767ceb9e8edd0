#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include <TopoDS_Shape.hxx>

#include "solid_healing.h"

namespace host::occt {

// Bodies, by their index in the file, that an earlier translation of the same file was
// repairing when it crashed or ran out of time.
using BodiesLeftAsRead = std::set<std::uint64_t>;

// One body's shape from its solid as read: healed and its same-domain faces merged, with the
// translation's parent told when the repair starts and ends; or, for a body in `leftAsRead`,
// the solid as read, with a note.
TopoDS_Shape repairedBody(std::size_t bodyIndex, const TopoDS_Shape& solid,
                          const std::string& bodyName, const HealingTolerances& tolerances,
                          const BodiesLeftAsRead& leftAsRead);

// "3,17" and back, for the translator program's command line. Parsing refuses anything else.
std::string bodiesAsText(const BodiesLeftAsRead& bodies);
bool parseBodies(const std::string& text, BodiesLeftAsRead& bodies);

}  // namespace host::occt
