#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

namespace host::occt {

// Writes real STEP assemblies for tests and benchmarks: named parts (solids in millimetres, e.g.
// from PartBuilder), each placed by one top assembly as many times as it is given placements.
// A part placed several times is stored once in the file, as CAD systems write it. Lives in its
// own library (host_occt_assembly), which brings OpenCASCADE's OCAF document libraries along.
class AssemblyBuilder {
 public:
  AssemblyBuilder& part(std::string name, const TopoDS_Shape& shapeInMm,
                        std::vector<gp_Trsf> placements);

  // Writes the assembly in millimetres. Throws std::runtime_error naming the file when it
  // cannot be written.
  void exportStep(const std::filesystem::path& path) const;

 private:
  struct Part {
    std::string name;
    TopoDS_Shape shape;
    std::vector<gp_Trsf> placements;
  };
  std::vector<Part> parts_;
};

}  // namespace host::occt
