// OpenCASCADE's STEP scanner is a flex C++ scanner built in flex's default interactive mode: its
// input function hands over one character per call. Every character then costs the scanner an
// end-of-buffer round, and a token is scanned again from its start after each character, so
// reading the text took about a third of reading a STEP file and grew with the square of a
// token's length.
//
// This program defines the scanner's input function itself. The library's vtables reach that
// function through the dynamic linker, which binds it to the program's definition first (the
// library build exports it by default, and host_occt exports ours, see CMakeLists.txt). Ours
// fills the whole buffer the scanner offers: from the stream the reader was given, when the
// import named it (StepLexerSource), else by calling the library's own function until the buffer
// is full or the text ends. The scanner's matching is unchanged; only its buffer is refilled a
// few thousand times less often.
//
// Linked statically (VANTOR_OCCT_STATIC), the library's scanner is in the program and the
// dynamic linker never sees it: that build of OpenCASCADE reads whole buffers itself
// (scripts/build-occt), and this file keeps only the stream's bookkeeping.

#include "step_lexer_input.h"

#ifndef VANTOR_OCCT_STATIC

#include <dlfcn.h>

// The scanner class as far as the definition below needs it: the name and the signature of its
// input function (`int stepFlexLexer::LexerInput(char*, int)` in OpenCASCADE 7.6).
class stepFlexLexer {
 public:
  int LexerInput(char* buffer, int maxSize);
};

namespace {

constexpr const char* LEXER_INPUT_SYMBOL = "_ZN13stepFlexLexer10LexerInputEPci";

// The library's own input function: one character into `buffer`; 1, or 0 at the end, or -1
// when the stream failed.
using LibraryLexerInput = int (*)(stepFlexLexer* lexer, char* buffer, int maxSize);

// The stream the reader on this thread was handed, when the import named it.
thread_local std::istream* currentSource = nullptr;

LibraryLexerInput libraryLexerInput() {
  static const auto found =
      reinterpret_cast<LibraryLexerInput>(::dlsym(RTLD_NEXT, LEXER_INPUT_SYMBOL));
  return found;
}

}  // namespace

int stepFlexLexer::LexerInput(char* buffer, int maxSize) {
  if (std::istream* const source = currentSource) {
    source->read(buffer, maxSize);
    const auto got = static_cast<int>(source->gcount());
    return got > 0 || !source->bad() ? got : -1;
  }
  const LibraryLexerInput read = libraryLexerInput();
  if (read == nullptr) {
    return -1;  // cannot happen while the library defines the function this one stands for
  }
  int filled = 0;
  while (filled < maxSize) {
    const int got = read(this, buffer + filled, maxSize - filled);
    if (got <= 0) {
      return filled > 0 ? filled : got;
    }
    filled += got;
  }
  return filled;
}

#endif

namespace host::occt {

#ifdef VANTOR_OCCT_STATIC

StepLexerSource::StepLexerSource(std::istream& /*text*/) : previous_(nullptr) {}

StepLexerSource::~StepLexerSource() = default;

bool stepLexerReadsAhead() {
  return VANTOR_OCCT_STATIC_SCANNER_READS_BUFFERS;
}

#else

StepLexerSource::StepLexerSource(std::istream& text) : previous_(currentSource) {
  currentSource = &text;
}

StepLexerSource::~StepLexerSource() {
  currentSource = previous_;
}

bool stepLexerReadsAhead() {
  void* const bound = ::dlsym(RTLD_DEFAULT, LEXER_INPUT_SYMBOL);
  void* const library = reinterpret_cast<void*>(libraryLexerInput());
  return bound != nullptr && library != nullptr && bound != library;
}

#endif

}  // namespace host::occt
