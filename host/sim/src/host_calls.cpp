#include "host_calls.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "host_state.h"

namespace host::sim {

namespace {

using CallCounts = decltype(HostState::callCounts);

// Every host call passes through the guard, so finding a call's counter must cost next to
// nothing: a walk down the map compares the name with several others that share its prefix
// ("BRepFace.", "BRepEdge."). Call names are literals at their call sites, so the address of
// a name's characters is a good hint: this direct-mapped memo keeps, per slot, the map's key
// and counter for the last name seen there. The name is still compared in full on a hit, so a
// slot reused by another name only costs a map lookup. The memo refers into the map's nodes,
// which stay put while the map only grows; should the map ever shrink, the memo is dropped.
class CallCounterMemo {
 public:
  std::size_t& counterFor(CallCounts& counts, std::string_view call) {
    if (counts.size() < countsSeen_) {
      slots_ = {};
    }
    Slot& slot = slots_[slotOf(call)];
    if (slot.counter != nullptr && slot.name == call) {
      return *slot.counter;
    }
    auto found = counts.find(call);
    if (found == counts.end()) {
      found = counts.emplace(std::string(call), 0).first;
    }
    countsSeen_ = counts.size();
    slot = {found->first, &found->second};
    return found->second;
  }

 private:
  struct Slot {
    std::string_view name;  // the map's key
    std::size_t* counter = nullptr;
  };
  static constexpr std::size_t kSlotBits = 8;

  static std::size_t slotOf(std::string_view call) {
    const auto address = reinterpret_cast<std::uintptr_t>(call.data());
    return static_cast<std::size_t>((address * 0x9e3779b97f4a7c15ULL) >> (64 - kSlotBits));
  }

  std::array<Slot, std::size_t{1} << kSlotBits> slots_{};
  std::size_t countsSeen_ = 0;
};

}  // namespace

core::HostCallGuard makeHostCallGuard(std::weak_ptr<HostState> weakState) {
  // Host calls come from the host's one UI thread, and nothing the guard does can end the
  // host: once the state is known to be alive it stays so until the guard returns, so a cheap
  // `expired` check stands in for locking the weak reference on every call.
  HostState* const rawState = weakState.lock().get();
  return [weakState = std::move(weakState), rawState,
          memo = CallCounterMemo()](std::string_view call) mutable {
    if (weakState.expired() || rawState->ownCallDepth > 0) {
      return;
    }
    HostState& state = *rawState;
    ++memo.counterFor(state.callCounts, call);
    if (state.failingCalls.empty()) {
      return;
    }
    const auto failing = state.failingCalls.find(call);
    if (failing == state.failingCalls.end()) {
      return;
    }
    if (failing->second == HostCallFailure::Once) {
      state.failingCalls.erase(failing);
    }
    throw core::HostError("The host could not complete " + std::string(call) + ".",
                          std::string(call));
  };
}

}  // namespace host::sim
