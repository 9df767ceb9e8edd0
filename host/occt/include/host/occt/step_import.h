#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/api/core/base.h"

namespace host::occt {

// What a STEP file holds, as the host presents an opened file: its top-level bodies
// (`fusion::BRepBody`) and occurrences (`fusion::Occurrence`, nested assemblies flattened so
// that each occurrence carries its full placement), in file order, lengths in centimetres.
struct ImportedModel {
  std::string name;  // the file's stem
  std::vector<core::Ptr<core::Base>> models;
};

// A STEP file that is missing, unreadable, not STEP or broken. The message names the file.
class StepImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  ~StepImportError() override;
};

// Reads a STEP part or assembly in centimetres. Faces that lie on one surface are merged (a hole
// stored as two half-cylinders becomes one cylindrical face with full circular rims), as the
// host's modeller makes them. A file without shapes gives a model without models. OpenCASCADE's
// console output is silenced.
ImportedModel importStep(const std::filesystem::path& file);

}  // namespace host::occt
