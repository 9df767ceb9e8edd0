#pragma once

// Parts from the part builder, tools as a library describes them, and toolpaths written by hand,
// so that each check sees one planted fault (or none) on real geometry.

#include <string>
#include <vector>

#include "host/cam/tool_record.h"
#include "host/cam/toolpath/toolpath.h"
#include "host/cam/verify/checker.h"
#include "host/occt/part_builder.h"

namespace verify_test {

namespace verify = host::cam::verify;
namespace toolpath = host::cam::toolpath;

// A library tool in millimetres and degrees, as the reader hands it over (lengths in cm).
struct LibraryTool {
  std::string type;
  double diameter = 0.0;
  double pointAngle = 0.0;
  double pitch = 0.0;
  double fluteLength = 0.0;
  double bodyLength = 0.0;  // stick-out below the holder
  std::vector<host::cam::tools::HolderSegment> holderMm;

  host::cam::tools::ToolRecord record() const;
  verify::Cutter cutter() const { return verify::cutterOf(record()); }
};

// One canned cycle over `points` (x, y, tip z), R plane and clearance height as given.
toolpath::Toolpath drilling(const std::string& name, const std::vector<toolpath::Point3>& points,
                            double retractZ, double clearanceZ);

// A helical bore of one hole: down from `topZ` to `bottomZ` on a circle of `orbit` about the
// hole's axis, a full circle at the bottom, back to the axis and up.
toolpath::Toolpath helicalBore(toolpath::Point2 axis, double orbit, double topZ, double bottomZ,
                               double holeRadius);

// The violations of one toolpath cut by `cutter` on the bodies.
std::vector<verify::Violation> check(const std::vector<verify::SetupBody>& bodies,
                                     const toolpath::Toolpath& path, const verify::Cutter& cutter);

std::vector<verify::SetupBody> plateBody(const host::occt::PartBuilder& part);

}  // namespace verify_test
