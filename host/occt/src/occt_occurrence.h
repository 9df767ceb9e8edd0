#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/api/fusion/brep.h"

namespace host::occt {

// A placed instance of a component. A plain occurrence lists the component's bodies in
// component coordinates; its proxy in an assembly context lists copies placed by the full
// placement (the context applied after the occurrence's own transform).
class OcctOccurrence final : public fusion::Occurrence {
 public:
  OcctOccurrence(std::string name, const core::Matrix3D& transform,
                 std::vector<core::Ptr<fusion::BRepBody>> componentBodies);
  ~OcctOccurrence() override;

  std::string name() const override;
  core::Matrix3D transform() const override;
  fusion::BRepBodies bRepBodies() const override;
  core::Ptr<fusion::Occurrence> createForAssemblyContext(
      const core::Matrix3D& context) const override;

 private:
  // A proxy: `bodies` are already placed by `transform`.
  OcctOccurrence(std::string name, const core::Matrix3D& transform,
                 std::vector<core::Ptr<fusion::BRepBody>> componentBodies,
                 fusion::BRepBodies placedBodies);

  std::string name_;
  core::Matrix3D transform_;
  std::vector<core::Ptr<fusion::BRepBody>> componentBodies_;
  fusion::BRepBodies bodies_;
  // Proxies already made, by context: asking again gives the same bodies (and entity tokens)
  // and costs nothing.
  mutable std::vector<std::pair<core::Matrix3D, core::Ptr<fusion::Occurrence>>> proxies_;
};

}  // namespace host::occt
