#include <memory>
#include <utility>

#include "brep_objects.h"
#include "host/occt/brep.h"
#include "occt_occurrence.h"

namespace host::occt {

core::Ptr<fusion::BRepBody> makeBody(const TopoDS_Shape& shapeInCm, std::string name) {
  return std::make_shared<OcctBody>(shapeInCm, std::move(name));
}

core::Ptr<fusion::Occurrence> makeOccurrence(
    std::string name, const core::Matrix3D& transform,
    std::vector<core::Ptr<fusion::BRepBody>> componentBodies) {
  return std::make_shared<OcctOccurrence>(std::move(name), transform, std::move(componentBodies));
}

TopoDS_Shape shapeOf(const core::Ptr<fusion::BRepBody>& body) {
  if (const auto occtBody = std::dynamic_pointer_cast<const OcctBody>(body)) {
    return occtBody->shape();
  }
  return {};
}

}  // namespace host::occt
