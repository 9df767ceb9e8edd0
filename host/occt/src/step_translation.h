#pragma once

#include <filesystem>
#include <string>

namespace host::occt {

// The translation of a STEP file in the calling process, as the bytes of model_transfer.h: what
// an import's child process (forked, or the translator helper program) hands back. Throws
// StepImportError when the file cannot be translated.
std::string translateStepToBytes(const std::filesystem::path& file);

}  // namespace host::occt
