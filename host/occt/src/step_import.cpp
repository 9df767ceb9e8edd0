#include "host/occt/step_import.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include "body_repair.h"
#include "host/occt/import_workers.h"
#include "import_notes.h"
#include "isolated_translation.h"
#include "kernel_message.h"
#include "model_transfer.h"
#include "occt_runtime.h"
#include "product_models.h"
#include "solid_healing.h"
#include "solid_names.h"
#include "step_file_reading.h"
#include "step_healing.h"
#include "step_text_check.h"
#include "step_translation.h"
#include "tolerant_merge.h"
#include "transfer_budget.h"

namespace host::occt {

StepImportError::~StepImportError() = default;

namespace {

std::string failureText(const std::filesystem::path& file, const std::string& why) {
  return "Cannot import STEP file \"" + file.string() + "\": " + why;
}

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& why) {
  throw StepImportError(failureText(file, why));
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

// `reader` is freshly made: its construction sets up OpenCASCADE's STEP session, healing
// included, so the deferred healing goes in after it; each part's solids are healed below, once
// however often the part is placed.
std::vector<core::Ptr<core::Base>> readModels(const std::filesystem::path& file,
                                              STEPControl_Reader& reader,
                                              const BodiesLeftAsRead& leftAsRead) {
  const ScopedStepHealing healing;
  // Marking smooth edges (regularity) serves shading, not the host, and on a file with a
  // non-finite parameter it loops without end. The setting exists once the reader is made.
  Interface_Static::SetRVal("read.encoderegularity.angle", 0.0);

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
  {
    const std::chrono::seconds budget = transferBudget(file);
    const ChildPhaseBudget transfer(budget,
                                    failureText(file, "its shapes were not translated within " +
                                                          std::to_string(budget.count()) + " s."));
    reader.TransferRoots();
  }
  if (reader.NbShapes() == 0) {
    fail(file, "its shapes could not be translated.");
  }
  const ProductModels products(reader);
  const SolidNames names(reader.WS()->TransferReader()->TransientProcess());
  return products.models([&names](const TopoDS_Shape& solid) { return names.of(solid); },
                         [&healing, &leftAsRead](std::size_t index, const TopoDS_Shape& solid,
                                                 const std::string& bodyName) {
                           return repairedBody(index, solid, bodyName, healing.tolerancesOf(solid),
                                               leftAsRead);
                         },
                         stepImportWorkers());
}

// Lengths come out in centimetres, the host's unit, whatever unit the file uses. Set before a
// reader is made.
void useCentimetres() {
  Interface_Static::SetCVal("xstep.cascade.unit", "CM");
}

// The translation proper, in the process that calls it.
ImportedModel translate(const std::filesystem::path& file, STEPControl_Reader& reader,
                        const BodiesLeftAsRead& leftAsRead) {
  try {
    ImportNotesScope notes;
    ImportedModel model{file.stem().string(), readModels(file, reader, leftAsRead), {}};
    model.skipped = notes.take();
    return model;
  } catch (const Standard_Failure& failure) {
    fail(file, "geometry kernel failure: " + kernelMessage(failure));
  }
}

// One translation in a child process. With `checkText`, the text check runs while the child
// translates: a flawed file stops the child, a sound one (nearly every file) costs no time for it.
ImportedModel translateInChild(const std::filesystem::path& file,
                               std::chrono::milliseconds timeLimit,
                               const BodiesLeftAsRead& leftAsRead, bool checkText) {
  std::vector<std::string> helperArguments{file.string()};
  if (!leftAsRead.empty()) {
    helperArguments.push_back(std::string(LEFT_AS_READ_OPTION) + bodiesAsText(leftAsRead));
  }
  TranslationJob job{
      [&file, &leftAsRead] { return translateStepToBytes(file, leftAsRead); }, helperArguments, {}};
  if (checkText) {
    job.alongside = [&file] {
      if (const std::optional<std::string> flaw = findStepTextFlaw(file)) {
        fail(file, *flaw);
      }
    };
  }
  ImportedModel model;
  runTranslationInChild(timeLimit, job,
                        [&model](const std::string& bytes) { model = decodeImportedModel(bytes); });
  return model;
}

}  // namespace

std::chrono::milliseconds stepImportTimeLimit(std::uintmax_t fileBytes) {
  using std::chrono::seconds;
  constexpr std::uintmax_t MEGABYTE = 1'000'000;
  const std::uintmax_t megabytes = fileBytes / MEGABYTE + 1;
  const seconds limit =
      STEP_IMPORT_BASE_LIMIT +
      STEP_IMPORT_LIMIT_PER_MB * static_cast<long>(std::min<std::uintmax_t>(megabytes, 1'000'000));
  return std::min<seconds>(limit, STEP_IMPORT_MAX_LIMIT);
}

ImportedModel importStep(const std::filesystem::path& file) {
  requireReadableFile(file);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  return importStep(file, stepImportTimeLimit(error ? 0 : size));
}

ImportedModel importStep(const std::filesystem::path& file, std::chrono::milliseconds timeLimit) {
  requireReadableFile(file);
  silenceOcctConsole();
  const std::lock_guard lock(stepTranslationMutex());
  // A child that crashes or runs out of time while repairing some bodies is tried again with
  // those bodies kept as read: the rest of the file still comes in. All attempts together take
  // at most twice the time limit; the first failure is the one reported when none succeeds.
  const auto deadline = std::chrono::steady_clock::now() + 2 * timeLimit;
  BodiesLeftAsRead leftAsRead;
  std::optional<std::string> firstFailure;
  for (int attempt = 1;; ++attempt) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    try {
      // A file that passed the text check once passes it again.
      return translateInChild(file, std::min(timeLimit, left), leftAsRead, attempt == 1);
    } catch (const TranslationThrew& error) {
      throw StepImportError(error.what());
    } catch (const TranslationFailed& error) {
      if (!firstFailure) {
        firstFailure = std::string(error.what()) + ".";
      }
      const std::size_t before = leftAsRead.size();
      leftAsRead.insert(error.unfinished().begin(), error.unfinished().end());
      if (leftAsRead.size() == before || attempt == STEP_IMPORT_MAX_ATTEMPTS ||
          std::chrono::steady_clock::now() >= deadline) {
        fail(file, *firstFailure);
      }
    } catch (const MalformedModelBytes& error) {
      fail(file,
           std::string("its translation handed back a damaged result (") + error.what() + ").");
    }
  }
}

std::string translateStepToBytes(const std::filesystem::path& file,
                                 const BodiesLeftAsRead& leftAsRead) {
  silenceOcctConsole();
  try {
    // This runs in a process that ends as soon as the bytes are written. The reader (the file's
    // entities and the transfer's records) and the model are left to the operating system
    // instead of being taken apart one object at a time, which took a tenth of a drilled
    // plate's translation and more on assemblies.
    useCentimetres();
    auto* const reader = new STEPControl_Reader;
    const auto* const model = new ImportedModel(translate(file, *reader, leftAsRead));
    return encodeImportedModel(*model);
  } catch (const StepImportError&) {
    throw;
  } catch (const Standard_Failure& failure) {
    // A crash that OpenCASCADE's signal handling turned into an exception outside its catch
    // points ends up here.
    fail(file, "geometry kernel failure: " + kernelMessage(failure));
  } catch (const std::exception& error) {
    fail(file, error.what());
  }
}

ImportedModel importStepInProcess(const std::filesystem::path& file) {
  requireReadableFile(file);
  silenceOcctConsole();
  const std::lock_guard lock(stepTranslationMutex());
  useCentimetres();
  STEPControl_Reader reader;
  return translate(file, reader, {});
}

}  // namespace host::occt
