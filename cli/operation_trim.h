#pragma once

// Takes holes out of a setup's operations as a person would in the host, through its API: the
// holes' faces leave every geometry selection, an operation whose selection is left empty is
// deleted, and so is a folder left without operations.

#include <cstddef>
#include <set>
#include <string>

#include "host/api/adsk.h"

namespace vantor::cli {

struct OperationTrim {
  // The operations whose selections lost faces and that remain: their toolpaths are out of date.
  host::core::ObjectCollection changed;
  std::size_t deleted_operations = 0;
};

// Takes the faces whose entity tokens are in `face_tokens` out of the operations below
// `operations` (folders opened).
OperationTrim take_faces_out(const host::core::Ptr<host::cam::Operations>& operations,
                             const std::set<std::string>& face_tokens);

}  // namespace vantor::cli
