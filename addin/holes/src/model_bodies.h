#pragma once

#include <vector>

#include "host/api/core/values.h"
#include "host/api/fusion/brep.h"

namespace vantor::holes_detail {

// The solid bodies of a setup's models, in model order: bodies as they are, the bodies of each
// occurrence as placed in the assembly. Other kinds of model are skipped.
std::vector<host::core::Ptr<host::fusion::BRepBody>> collect_model_bodies(
    const host::core::ObjectCollection& models);

}  // namespace vantor::holes_detail
