#pragma once

#include <filesystem>

#include <TopoDS_Shape.hxx>

namespace host::occt {

// Writes a shape whose lengths are millimetres to a STEP file in millimetres. Throws
// std::runtime_error naming the file when it cannot be written.
void writeStepInMillimetres(const TopoDS_Shape& shapeInMm, const std::filesystem::path& path);

}  // namespace host::occt
