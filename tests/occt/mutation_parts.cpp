#include "mutation_parts.h"

#include <gp_Trsf.hxx>

#include "assembly_file.h"
#include "host/occt/part_builder.h"

namespace occt_test {

std::vector<std::filesystem::path> writeMutationParts(const std::filesystem::path& folder) {
  const std::filesystem::path plate = folder / "plate.stp";
  host::occt::PartBuilder()
      .plate(60.0, 40.0, 10.0)
      .throughHole(15.0, 20.0, 6.0)
      .counterbore(30.0, 20.0, 11.0, 4.0, 6.6)
      .blindHole(45.0, 20.0, 5.0, 6.0)
      .exportStep(plate);

  const std::filesystem::path assembly = folder / "assembly.stp";
  host::occt::PartBuilder block;
  block.plate(20.0, 20.0, 5.0).throughHole(10.0, 10.0, 4.0);
  gp_Trsf single;
  single.SetTranslation(gp_Vec(0, 0, 10));
  gp_Trsf pair;
  pair.SetTranslation(gp_Vec(30, 0, 0));
  gp_Trsf second;
  second.SetTranslation(gp_Vec(0, 30, 0));
  writeAssembly(assembly, block.shape(), single, pair, gp_Trsf(), second);
  return {plate, assembly};
}

}  // namespace occt_test
