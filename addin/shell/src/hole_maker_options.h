#pragma once

#include <optional>
#include <string>

#include "hole_partition.h"
#include "host/api/adsk.h"
#include "vantor/addin_state.h"
#include "vantor/operations/operations.h"

namespace vantor {

// Everything the Hole Maker run takes from its dialog, checked.
struct HoleMakerOptions {
  MaterialRecord material_db;
  LibraryPtr mainLib;
  PartitionOptions partition;
  bool do_chamfer = false;
  double finishing_dia_mm = 0.0;
  double chamfer_dia_mm = 0.0;
};

// Reads the Hole Maker dialog: the material's record, the opened tool library, the check boxes,
// the thread-cut range and the typed diameters. Nothing after telling the person what is wrong
// (no materials, unknown material, library not found or not opened, a range that runs
// backwards, a diameter that is not a positive number). Failing host calls propagate.
std::optional<HoleMakerOptions> read_hole_maker_options(
    const host::core::Ptr<host::core::CommandInputs>& inputs,
    const host::core::Ptr<host::core::UserInterface>& ui);

}  // namespace vantor
