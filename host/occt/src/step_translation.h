#pragma once

#include <filesystem>
#include <string>

#include "body_repair.h"

namespace host::occt {

// The translation of a STEP file in the calling process, as the bytes of model_transfer.h: what
// an import's child process (forked, or the translator helper program) hands back. Throws
// StepImportError when the file cannot be translated.
// Bodies in `leftAsRead` are kept as read (see body_repair.h).
std::string translateStepToBytes(const std::filesystem::path& file,
                                 const BodiesLeftAsRead& leftAsRead = {});

// The translator program's option that passes `leftAsRead`, e.g. "--left-as-read=3,17".
inline constexpr const char* LEFT_AS_READ_OPTION = "--left-as-read=";

}  // namespace host::occt
