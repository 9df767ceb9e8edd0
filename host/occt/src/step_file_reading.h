#pragma once

#include <filesystem>

#include <IFSelect_ReturnStatus.hxx>
#include <XSControl_Reader.hxx>

namespace host::occt {

// Loads a STEP file into `reader` as XSControl_Reader::ReadFile does, except that records which
// only present the part (tessellated PMI and shapes, presentation_records.h) reach the reader
// without their number lists.
IFSelect_ReturnStatus loadStepFile(XSControl_Reader& reader, const std::filesystem::path& file);

}  // namespace host::occt
