#pragma once

namespace host::occt {

// Whether OpenCASCADE's STEP scanner takes its input through readAheadStepLexerInput below
// (see step_lexer_input.cpp); false leaves the reader as it is, only slower.
bool stepLexerReadsAhead();

}  // namespace host::occt
