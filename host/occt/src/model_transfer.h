#pragma once

#include <stdexcept>
#include <string>

#include "host/occt/step_import.h"

namespace host::occt {

// An imported model as bytes, so that a translation made in another process can be handed back:
// each body's shape in OpenCASCADE's binary B-Rep format with its name, each occurrence's name,
// placement and bodies (a body shared by several occurrences is written once and shared again
// when read), and the skipped-piece notes. Only models made by makeBody/makeOccurrence can be
// written.
std::string encodeImportedModel(const ImportedModel& model);

// The model that encodeImportedModel wrote. Throws MalformedModelBytes for bytes it did not
// write (cut short, wrong counts or indices).
ImportedModel decodeImportedModel(const std::string& bytes);

class MalformedModelBytes : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  ~MalformedModelBytes() override;
};

}  // namespace host::occt
