#pragma once

#include <string>

#include <Standard_Failure.hxx>

namespace host::occt {

// The text of an OpenCASCADE failure as one line for a person. A failure that OpenCASCADE caught
// and threw again carries the first one's printout ("EXCEPTION in F(...)" and then
// "0x7f... : Type: text" on its own line); that becomes "Type: text", without the address, which
// differs from run to run. A message of one line comes back as it is.
std::string kernelMessage(const Standard_Failure& failure);

}  // namespace host::occt
