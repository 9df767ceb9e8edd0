#pragma once

#include <istream>

namespace host::occt {

// Whether OpenCASCADE's STEP scanner takes its input through this program's definition of its
// input function (see step_lexer_input.cpp); false leaves the reader as it is, only slower.
bool stepLexerReadsAhead();

// While it lives, the STEP scanner of this thread reads its text straight from `text`, the
// stream handed to the reader, in whole buffers. Without one, the scanner's input still fills
// whole buffers, one character at a time through the library's own input function.
class StepLexerSource {
 public:
  explicit StepLexerSource(std::istream& text);
  ~StepLexerSource();
  StepLexerSource(const StepLexerSource&) = delete;
  StepLexerSource& operator=(const StepLexerSource&) = delete;

 private:
  std::istream* previous_;
};

}  // namespace host::occt
