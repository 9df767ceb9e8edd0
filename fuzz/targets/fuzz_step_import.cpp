// The STEP import on arbitrary bytes: the text check fed in uneven pieces must agree with one
// feed, and the whole import (translation in a child process) must end with a model or a
// StepImportError, never take this process down or hang it.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "host/occt/step_import.h"
#include "step_text_check.h"

namespace {

std::filesystem::path inputFile() {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("fuzz_step_import_" + std::to_string(::getpid()) + ".stp");
  return file;
}

void checkInPieces(std::string_view text) {
  host::occt::StepTextCheck whole;
  whole.feed(text);
  whole.feed("\n");
  host::occt::StepTextCheck pieces;
  std::size_t piece = 1;
  for (std::size_t at = 0; at < text.size(); at += piece, piece = piece * 3 % 17 + 1) {
    pieces.feed(text.substr(at, piece));
  }
  pieces.feed("\n");
  if (whole.flaw() != pieces.flaw()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkInPieces(text);
  {
    std::ofstream out(inputFile(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  try {
    const host::occt::ImportedModel model =
        host::occt::importStep(inputFile(), std::chrono::seconds(20));
    for (const auto& entry : model.models) {
      if (!entry) {
        std::abort();
      }
    }
  } catch (const host::occt::StepImportError&) {
    // a clean refusal is a good outcome
  }
  return 0;
}
