#pragma once

#include <filesystem>

#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

namespace occt_test {

// Writes a STEP assembly (millimetres) of one part placed three times, two of them through a
// nested sub-assembly:
//   root
//   ├── "Plate:1"  part at `single`
//   └── "Pair:1"   sub-assembly at `pair`
//       ├── "Plate:2"  part at `first`
//       └── "Plate:3"  part at `second`
void writeAssembly(const std::filesystem::path& file, const TopoDS_Shape& partInMm,
                   const gp_Trsf& single, const gp_Trsf& pair, const gp_Trsf& first,
                   const gp_Trsf& second);

}  // namespace occt_test
