#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host::occt {

// STEP records that only present the part to a viewer and that no host use of the geometry
// needs: tessellated PMI and shapes (COORDINATES_LIST, TRIANGULATED_FACE,
// COMPLEX_TRIANGULATED_SURFACE_SET, TESSELLATED_CURVE_SET, ...). OpenCASCADE 7.6 parses their
// long number lists in time that grows with the square of the list, which made files with PMI
// take seconds to read.
//
// Returns the file's text with every number list of such records emptied ("()"): each record
// keeps its type, its name, its references to other records and its number of parameters, so
// whatever refers to it still resolves and nothing else in the file changes. Nothing when the
// file holds no such record (it is then read as it is).
std::optional<std::string> withoutPresentationPayload(std::string_view stepText);

}  // namespace host::occt
