#include "host/occt/step_import.h"

#include <fstream>
#include <mutex>
#include <system_error>

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include "host/occt/import_workers.h"
#include "occt_runtime.h"
#include "prepared_solids.h"
#include "product_models.h"
#include "same_domain.h"
#include "solid_healing.h"
#include "solid_names.h"
#include "step_file_reading.h"
#include "step_healing.h"

namespace host::occt {

StepImportError::~StepImportError() = default;

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& why) {
  throw StepImportError("Cannot import STEP file \"" + file.string() + "\": " + why);
}

void requireReadableFile(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) {
    fail(file, "the file does not exist.");
  }
  if (!std::filesystem::is_regular_file(status)) {
    fail(file, "it is not a file.");
  }
  if (!std::ifstream(file, std::ios::binary)) {
    fail(file, "the file cannot be opened for reading.");
  }
}

constexpr double kMillimetresPerCentimetre = 10.0;

std::vector<core::Ptr<core::Base>> readModels(const std::filesystem::path& file) {
  // Lengths come out in centimetres, the host's unit, whatever unit the file uses.
  Interface_Static::SetCVal("xstep.cascade.unit", "CM");

  // The reader's construction sets up OpenCASCADE's STEP session, healing included, so the
  // deferred healing goes in after it; solids are healed below, each distinct one once.
  STEPControl_Reader reader;
  const ScopedStepHealing healing;

  const IFSelect_ReturnStatus status = loadStepFile(reader, file);
  if (status == IFSelect_RetVoid) {
    return {};  // a well-formed file without entities
  }
  if (status != IFSelect_RetDone) {
    fail(file, "it is not a readable STEP file.");
  }
  if (reader.NbRootsForTransfer() == 0) {
    return {};
  }
  // The unit sits with the read model, so it is set once the file is read.
  reader.SetSystemLengthUnit(kMillimetresPerCentimetre);
  reader.TransferRoots();
  if (reader.NbShapes() == 0) {
    fail(file, "its shapes could not be translated.");
  }
  const ProductModels products(reader);
  const SolidNames names(reader.WS()->TransferReader()->TransientProcess());
  const PreparedSolids bodyShapes(
      products.partShapes(),
      [&healing](const TopoDS_Shape& solid) {
        return mergeSameDomain(healShape(solid, healing.tolerancesOf(solid)));
      },
      stepImportWorkers());
  return products.models([&names](const TopoDS_Shape& solid) { return names.of(solid); },
                         [&bodyShapes](const TopoDS_Shape& solid) { return bodyShapes.of(solid); });
}

}  // namespace

ImportedModel importStep(const std::filesystem::path& file) {
  requireReadableFile(file);
  silenceOcctConsole();
  const std::lock_guard lock(stepTranslationMutex());
  try {
    return ImportedModel{file.stem().string(), readModels(file)};
  } catch (const Standard_Failure& failure) {
    fail(file, std::string("geometry kernel failure: ") + failure.GetMessageString());
  }
}

}  // namespace host::occt
