#include "occt_occurrence.h"

#include <TopLoc_Location.hxx>

#include "conversions.h"
#include "host/api/core/host_call.h"
#include "host/api/core/host_error.h"
#include "host/occt/brep.h"
#include "occt_guard.h"

namespace host::occt {

namespace {

fusion::BRepBodies placeBodies(const std::vector<core::Ptr<fusion::BRepBody>>& bodies,
                               const core::Matrix3D& placement) {
  const char* where = "Occurrence.createForAssemblyContext";
  const TopLoc_Location location(toTrsf(placement, where));
  std::vector<core::Ptr<fusion::BRepBody>> placed;
  placed.reserve(bodies.size());
  for (const core::Ptr<fusion::BRepBody>& body : bodies) {
    const TopoDS_Shape shape = shapeOf(body);
    if (shape.IsNull()) {
      throw core::HostError("The occurrence holds a body without geometry.", where);
    }
    placed.push_back(
        guardOcct(where, [&] { return makeBody(shape.Moved(location), body->name()); }));
  }
  return fusion::BRepBodies(std::move(placed));
}

}  // namespace

OcctOccurrence::OcctOccurrence(std::string name, const core::Matrix3D& transform,
                               std::vector<core::Ptr<fusion::BRepBody>> componentBodies)
    : name_(std::move(name)),
      transform_(transform),
      componentBodies_(std::move(componentBodies)),
      bodies_(componentBodies_) {}

OcctOccurrence::OcctOccurrence(std::string name, const core::Matrix3D& transform,
                               std::vector<core::Ptr<fusion::BRepBody>> componentBodies,
                               fusion::BRepBodies placedBodies)
    : name_(std::move(name)),
      transform_(transform),
      componentBodies_(std::move(componentBodies)),
      bodies_(std::move(placedBodies)) {}

OcctOccurrence::~OcctOccurrence() = default;

std::string OcctOccurrence::name() const {
  core::hostCall("Occurrence.name");
  return name_;
}

core::Matrix3D OcctOccurrence::transform() const {
  core::hostCall("Occurrence.transform");
  return transform_;
}

fusion::BRepBodies OcctOccurrence::bRepBodies() const {
  core::hostCall("Occurrence.bRepBodies");
  return bodies_;
}

core::Ptr<fusion::Occurrence> OcctOccurrence::createForAssemblyContext(
    const core::Matrix3D& context) const {
  core::hostCall("Occurrence.createForAssemblyContext");
  for (const auto& [madeFor, proxy] : proxies_) {
    if (madeFor.isEqualTo(context)) {
      return proxy;
    }
  }
  core::Matrix3D placement = transform_;
  placement.transformBy(context);
  // Private constructor: make_shared cannot reach it.
  core::Ptr<fusion::Occurrence> proxy(new OcctOccurrence(name_, placement, componentBodies_,
                                                         placeBodies(componentBodies_, placement)));
  proxies_.emplace_back(context, proxy);
  return proxy;
}

}  // namespace host::occt
