#pragma once

#include <chrono>
#include <cstdint>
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
  // What the import left out or took as it was, one line each for the host's console (a solid
  // kept unmerged because the same-domain merge failed on it, healing given up on a shape ...).
  std::vector<std::string> skipped;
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
//
// Whatever the file holds, the import ends and leaves this process sound: the translation runs
// in a child process (see isolated_translation.h) that hands back the shapes in OpenCASCADE's
// binary B-Rep format, so that a crash, a stack overflow or endless work inside OpenCASCADE costs
// only the child. The result is the model; or the model without the pieces that failed (a solid
// whose same-domain merge failed is kept unmerged, a shape that healing cannot handle is kept as
// read, a body whose repair crashed the child or did not end is kept as read by another child,
// at most STEP_IMPORT_MAX_ATTEMPTS children in all; `skipped` says so); or a StepImportError
// naming the file: not readable, text with flaws the translation cannot survive (see
// step_text_check.h), crashed, or not finished within `timeLimit` (by default
// stepImportTimeLimit of the file's size; all attempts together take at most twice as long).
ImportedModel importStep(const std::filesystem::path& file);
ImportedModel importStep(const std::filesystem::path& file, std::chrono::milliseconds timeLimit);

// How long the import of a file of `fileBytes` may take: 60 s, plus 30 s for each started
// megabyte, at most 15 minutes. A 1,000-hole plate (2.6 MB) imports in under 2 s and a 5,000-hole
// plate (13 MB) in about 10 s on a desktop machine, so a file that reaches its limit is not
// merely slow.
inline constexpr std::chrono::seconds STEP_IMPORT_BASE_LIMIT{60};
inline constexpr std::chrono::seconds STEP_IMPORT_LIMIT_PER_MB{30};
inline constexpr std::chrono::seconds STEP_IMPORT_MAX_LIMIT{15 * 60};
std::chrono::milliseconds stepImportTimeLimit(std::uintmax_t fileBytes);

// How often an import translates a file whose repair of some bodies crashed or did not end,
// each time with more bodies kept as read.
inline constexpr int STEP_IMPORT_MAX_ATTEMPTS = 3;

// The same translation in the calling process, unguarded: a file that crashes OpenCASCADE takes
// the process with it. For measuring what the guard costs, and for tools that run in a
// throwaway process anyway.
ImportedModel importStepInProcess(const std::filesystem::path& file);

}  // namespace host::occt
