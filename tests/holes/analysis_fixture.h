#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <BRepBuilderAPI_Transform.hxx>
#include <gp_Trsf.hxx>

#include "host/api/adsk.h"
#include "host/occt/brep.h"
#include "host/occt/part_builder.h"
#include "host/sim/sim_host.h"
#include "vantor/holes/hole_analysis.h"

namespace vantor::testing_support {

using host::core::Matrix3D;
using host::core::Ptr;
using host::core::Vector3D;
using host::fusion::BRepBody;
using host::fusion::BRepFace;

// A running simulated host (for the user interface the analysis reports through) and helpers
// that run the analysis on real bodies.
class HoleAnalysisTest : public ::testing::Test {
 protected:
  std::optional<std::vector<HoleRecord>> analyze(const std::vector<Ptr<host::core::Base>>& models,
                                                 const Vector3D& setup_z_axis = {0, 0, 1},
                                                 const Matrix3D& modelToWcs = Matrix3D::create()) {
    host::core::ObjectCollection collection;
    for (const auto& model : models) {
      collection.add(model);
    }
    return _helper_analyze_all_holes(nullptr, collection, setup_z_axis, modelToWcs,
                                     host_.userInterface());
  }

  std::vector<std::string> messages() { return host_.driver().messageTexts(); }

  host::sim::SimHost host_;
};

// The body of a part moved rigidly (lengths of `motion` in cm).
inline Ptr<BRepBody> moved_body(const host::occt::PartBuilder& part, const gp_Trsf& motion,
                                const std::string& name) {
  const TopoDS_Shape in_cm = host::occt::shapeOf(part.body(name));
  return host::occt::makeBody(BRepBuilderAPI_Transform(in_cm, motion, true).Shape(), name);
}

// The cylindrical face of `body` with this diameter (cm); null when there is none.
inline Ptr<BRepFace> cylinder_face(const Ptr<BRepBody>& body, double diameter_cm) {
  for (const Ptr<BRepFace>& face : body->faces()) {
    if (const auto cylinder = host::core::Cylinder::cast(face->geometry())) {
      if (std::abs(cylinder->radius() * 2.0 - diameter_cm) < 1e-9) {
        return face;
      }
    }
  }
  return nullptr;
}

inline std::vector<bool> through_flags(const HoleRecord& record) {
  std::vector<bool> flags;
  for (const HoleSegment& segment : record.is_through_segments) {
    flags.push_back(segment.is_through);
  }
  return flags;
}

}  // namespace vantor::testing_support
