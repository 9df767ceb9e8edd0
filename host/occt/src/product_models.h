#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>

#include "host/api/core/base.h"

namespace host::occt {

// The host's models of a translated STEP file, built from the file's products without an OCAF
// document (whose libraries bring a viewer, X11 and fonts into every process that links them):
// each free part's bodies, and each part placed by an assembly as an occurrence whose transform
// is its full placement (nested assemblies flattened). A product is an assembly when its shape
// holds the shapes of other products, as OpenCASCADE's XCAF reader decides it. Occurrences are
// named after their usage in the file (its description, else its name, else its id), else
// "<part>:<n>" with the part's product name (else "Component"); a part placed several times
// shares its bodies between its occurrences. `nameOfSolid` gives a solid's name from the file,
// or empty text (unnamed bodies are "Body1", "Body2", ...).
class ProductModels {
 public:
  using SolidNamer = std::function<std::string(const TopoDS_Shape& solid)>;
  // The shape a body named `bodyName` is made of, from a solid of a part (or from a part
  // without solids); called once per part's solid however often the part is placed, on up to
  // `workers` threads at once. `bodyIndex` numbers the distinct bodies in the order of the
  // file's products, the same in every translation of the same file.
  using BodyShaper = std::function<TopoDS_Shape(std::size_t bodyIndex, const TopoDS_Shape& solid,
                                                const std::string& bodyName)>;

  // `reader` has transferred its roots.
  explicit ProductModels(STEPControl_Reader& reader);
  ~ProductModels();
  ProductModels(const ProductModels&) = delete;
  ProductModels& operator=(const ProductModels&) = delete;

  // Failures of `shapeOfBody` (in whichever thread) are rethrown here.
  std::vector<core::Ptr<core::Base>> models(const SolidNamer& nameOfSolid,
                                            const BodyShaper& shapeOfBody, unsigned workers) const;

  struct Structure;

 private:
  std::unique_ptr<Structure> structure_;
};

}  // namespace host::occt
