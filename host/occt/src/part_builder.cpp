#include "host/occt/part_builder.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax2.hxx>

#include "host/occt/brep.h"
#include "host/occt/step_export.h"
#include "occt_runtime.h"
#include "same_domain.h"

namespace host::occt {

namespace {

// Cutting tools reach this far past the faces they open through, so that no tool face lies on a
// face of the plate (coplanar faces are where booleans are fragile).
constexpr double kOvershootMm = 1.0;

TopoDS_Shape cylinder(double x, double y, double diameter, double bottomZ, double topZ) {
  if (diameter <= 0.0 || topZ <= bottomZ) {
    throw std::invalid_argument("PartBuilder: a cylinder needs a positive diameter and length.");
  }
  const gp_Ax2 axis(gp_Pnt(x, y, bottomZ), gp::DZ());
  return BRepPrimAPI_MakeCylinder(axis, diameter / 2.0, topZ - bottomZ).Shape();
}

void requirePositive(double value, const char* what) {
  if (!(value > 0.0)) {
    throw std::invalid_argument(std::string("PartBuilder: ") + what + " must be positive.");
  }
}

TopTools_ListOfShape listOf(const std::vector<TopoDS_Shape>& shapes) {
  TopTools_ListOfShape list;
  for (const TopoDS_Shape& shape : shapes) {
    list.Append(shape);
  }
  return list;
}

// Runs a boolean whose arguments and tools are already set; every tool goes in at once, which
// keeps a plate with thousands of holes one intersection pass instead of thousands.
TopoDS_Shape runBoolean(BRepAlgoAPI_BooleanOperation& operation, const char* what) {
  operation.SetUseOBB(true);
  operation.SetRunParallel(false);
  operation.Build();
  if (!operation.IsDone() || operation.HasErrors()) {
    throw std::runtime_error(std::string("PartBuilder: the ") + what + " failed.");
  }
  return operation.Shape();
}

}  // namespace

PartBuilder& PartBuilder::plate(double sizeX, double sizeY, double thickness) {
  requirePositive(sizeX, "the plate's size in X");
  requirePositive(sizeY, "the plate's size in Y");
  requirePositive(thickness, "the plate's thickness");
  plate_ = Plate{sizeX, sizeY};
  thickness_ = thickness;
  changed();
  return *this;
}

PartBuilder& PartBuilder::throughHole(double x, double y, double diameter) {
  requirePlate();
  cutters_.push_back(cylinder(x, y, diameter, -kOvershootMm, thickness_ + kOvershootMm));
  changed();
  return *this;
}

PartBuilder& PartBuilder::blindHole(double x, double y, double diameter, double depth) {
  requirePlate();
  requirePositive(depth, "a hole's depth");
  cutters_.push_back(cylinder(x, y, diameter, thickness_ - depth, thickness_ + kOvershootMm));
  changed();
  return *this;
}

PartBuilder& PartBuilder::counterbore(double x, double y, double boreDiameter, double boreDepth,
                                      double holeDiameter) {
  requirePlate();
  requirePositive(boreDepth, "a counterbore's depth");
  cutters_.push_back(
      cylinder(x, y, boreDiameter, thickness_ - boreDepth, thickness_ + kOvershootMm));
  cutters_.push_back(cylinder(x, y, holeDiameter, -kOvershootMm, thickness_ - boreDepth));
  changed();
  return *this;
}

PartBuilder& PartBuilder::steppedHole(double x, double y,
                                      const std::vector<std::pair<double, double>>& steps) {
  requirePlate();
  double top = thickness_ + kOvershootMm;
  double stepTop = thickness_;
  for (const auto& [diameter, length] : steps) {
    requirePositive(length, "a step's length");
    const double stepBottom = stepTop - length;
    const double bottom = stepBottom <= 0.0 ? -kOvershootMm : stepBottom;
    cutters_.push_back(cylinder(x, y, diameter, bottom, top));
    if (stepBottom <= 0.0) {
      break;  // through: nothing of the plate is left below
    }
    top = stepBottom;
    stepTop = stepBottom;
  }
  changed();
  return *this;
}

PartBuilder& PartBuilder::holeFromBelow(double x, double y, double diameter, double depth) {
  requirePlate();
  requirePositive(depth, "a hole's depth");
  cutters_.push_back(cylinder(x, y, diameter, -kOvershootMm, depth));
  changed();
  return *this;
}

PartBuilder& PartBuilder::tiltedHole(double x, double y, double diameter, double angleDeg) {
  requirePlate();
  if (!(std::abs(angleDeg) < 80.0)) {
    throw std::invalid_argument("PartBuilder: a tilted hole must lean less than 80 degrees.");
  }
  requirePositive(diameter, "a hole's diameter");
  const double angle = angleDeg * std::numbers::pi / 180.0;
  const gp_Dir direction(0.0, -std::sin(angle), std::cos(angle));
  // Long enough to leave the plate on both sides whatever the lean.
  const double halfLength =
      thickness_ / (2.0 * std::cos(angle)) + diameter * std::abs(std::tan(angle)) + kOvershootMm;
  const gp_Pnt middle(x, y, thickness_ / 2.0);
  const gp_Pnt start = middle.Translated(gp_Vec(direction) * -halfLength);
  cutters_.push_back(
      BRepPrimAPI_MakeCylinder(gp_Ax2(start, direction), diameter / 2.0, 2.0 * halfLength).Shape());
  changed();
  return *this;
}

PartBuilder& PartBuilder::boss(double x, double y, double diameter, double height) {
  requirePlate();
  requirePositive(height, "a boss's height");
  additions_.push_back(cylinder(x, y, diameter, thickness_, thickness_ + height));
  changed();
  return *this;
}

void PartBuilder::requirePlate() const {
  // Holes and bosses are placed against the plate's top and bottom faces.
  if (!plate_) {
    throw std::logic_error("PartBuilder: give the plate before its holes and bosses.");
  }
}

TopoDS_Shape PartBuilder::shape() const {
  if (finished_) {
    return *finished_;
  }
  if (!plate_) {
    throw std::runtime_error("PartBuilder: give the plate first.");
  }
  silenceOcctConsole();
  try {
    TopoDS_Shape result =
        BRepPrimAPI_MakeBox(gp_Pnt(0.0, 0.0, 0.0), plate_->sizeX, plate_->sizeY, thickness_)
            .Shape();
    if (!additions_.empty()) {
      BRepAlgoAPI_Fuse fuse;
      fuse.SetArguments(listOf({result}));
      fuse.SetTools(listOf(additions_));
      result = runBoolean(fuse, "fuse of the bosses");
    }
    if (!cutters_.empty()) {
      BRepAlgoAPI_Cut cut;
      cut.SetArguments(listOf({result}));
      cut.SetTools(listOf(cutters_));
      result = runBoolean(cut, "cut of the holes");
    }
    finished_ = singleSolidOf(mergeSameDomain(result));
  } catch (const Standard_Failure& failure) {
    throw std::runtime_error(std::string("PartBuilder: geometry kernel failure: ") +
                             failure.GetMessageString());
  }
  return *finished_;
}

core::Ptr<fusion::BRepBody> PartBuilder::body(std::string name) const {
  gp_Trsf millimetresToCentimetres;
  millimetresToCentimetres.SetScale(gp_Pnt(0.0, 0.0, 0.0), 0.1);
  // Copying bakes the scale into the geometry instead of leaving it in a location.
  BRepBuilderAPI_Transform scaled(shape(), millimetresToCentimetres, /*Copy=*/true);
  return makeBody(scaled.Shape(), std::move(name));
}

void PartBuilder::exportStep(const std::filesystem::path& path) const {
  writeStepInMillimetres(shape(), path);
}

}  // namespace host::occt
