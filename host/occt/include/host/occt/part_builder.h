#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "host/api/fusion/brep.h"

namespace host::occt {

// Makes real test parts with booleans, in millimetres: a rectangular plate with its corner at
// the origin, its bottom at z = 0 and its top at z = thickness, then holes and bosses at
// (x, y) on the plate. Holes open at the top unless said otherwise. All holes are cut in one
// boolean when the shape is first asked for, so plates with thousands of holes stay fast;
// faces lying on one surface are merged as the host's modeller does.
class PartBuilder {
 public:
  PartBuilder& plate(double sizeX, double sizeY, double thickness);
  PartBuilder& throughHole(double x, double y, double diameter);
  // Flat-bottomed hole `depth` deep from the top.
  PartBuilder& blindHole(double x, double y, double diameter, double depth);
  // A bore `boreDepth` deep on top of a through hole.
  PartBuilder& counterbore(double x, double y, double boreDiameter, double boreDepth,
                           double holeDiameter);
  // Coaxial steps from the top down; each pair is (diameter, length of that step). A step that
  // reaches the bottom goes through.
  PartBuilder& steppedHole(double x, double y, const std::vector<std::pair<double, double>>& steps);
  // Flat-bottomed hole `depth` deep, opening at the bottom face.
  PartBuilder& holeFromBelow(double x, double y, double diameter, double depth);
  // Through hole whose axis is tilted by `angleDeg` from Z (rotated about the X direction),
  // crossing the plate's mid-plane at (x, y).
  PartBuilder& tiltedHole(double x, double y, double diameter, double angleDeg);
  // Cylinder standing on the top face.
  PartBuilder& boss(double x, double y, double diameter, double height);

  double thickness() const { return thickness_; }

  // The finished solid in millimetres. Throws std::runtime_error when no plate was given or a
  // boolean fails.
  TopoDS_Shape shape() const;
  // The finished solid as a host body, in centimetres.
  core::Ptr<fusion::BRepBody> body(std::string name) const;
  // Writes the solid to a STEP file in millimetres.
  void exportStep(const std::filesystem::path& path) const;

 private:
  struct Plate {
    double sizeX;
    double sizeY;
  };
  void requirePlate() const;
  void changed() { finished_.reset(); }

  std::optional<Plate> plate_;
  double thickness_ = 0.0;
  std::vector<TopoDS_Shape> cutters_;
  std::vector<TopoDS_Shape> additions_;
  mutable std::optional<TopoDS_Shape> finished_;
};

}  // namespace host::occt
