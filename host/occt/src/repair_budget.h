#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

#include <TopoDS_Shape.hxx>

namespace host::occt {

// How long the repair (healing and merging) of a body with `faces` faces may run before the body
// is kept as read: 2 s, plus 2 ms per face. A sound body's repair takes well under a millisecond
// per face, also on a loaded machine, so only repairs that have lost their way reach it; a part
// file under 1 MB holds at most a few thousand faces, so with the reading its import stays well
// under 30 s even when a body's repair never ends.
std::chrono::milliseconds repairBudget(std::size_t faces);

// The number of faces of `shape`, for its budget.
std::size_t faceCountOf(const TopoDS_Shape& shape);

// Runs `repair` on a thread of its own and waits for it at most `budget`: its shape, or nothing
// when it ran past the budget. A repair that runs past is left running, and what it notes
// (noteSkipped) afterwards is dropped; it must only be used where the process ends soon after,
// without waiting for it (a translation child). Notes of a repair that ends in time and its
// exception come out here, on the calling thread.
std::optional<TopoDS_Shape> repairWithin(std::chrono::milliseconds budget,
                                         std::function<TopoDS_Shape()> repair);

}  // namespace host::occt
