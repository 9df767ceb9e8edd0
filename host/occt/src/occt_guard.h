#pragma once

#include <string>
#include <utility>

#include <Standard_Failure.hxx>

#include "host/api/core/host_error.h"
#include "kernel_message.h"

namespace host::occt {

// Runs `work` and turns an OpenCASCADE failure into the HostError a host call throws, so that
// callers only ever see the host's error type.
template <class Work>
auto guardOcct(const char* where, Work&& work) -> decltype(work()) {
  try {
    return std::forward<Work>(work)();
  } catch (const Standard_Failure& failure) {
    throw core::HostError("Geometry kernel failure: " + kernelMessage(failure), where);
  }
}

}  // namespace host::occt
