// The cutter as a body of revolution: cutting part by type, shank, holder from the library or
// the default one, stick-out.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "verify_fixture.h"

namespace verify_test {
namespace {

using verify::CutterPart;

double degrees(double angle) {
  return angle * std::numbers::pi / 180.0;
}

TEST(Cutter, ADrillsPointAndBodyThenItsHolderFromTheLibrary) {
  const LibraryTool tool{
      "drill", 6.0, 118.0, 0.0, 30.0, 40.0, {{10.0, 20.0, 30.0}, {20.0, 40.0, 40.0}}};
  const verify::Cutter cutter = tool.cutter();

  const double point = 3.0 / std::tan(degrees(59.0));
  EXPECT_EQ(cutter.kind, verify::CutterKind::Drill);
  EXPECT_DOUBLE_EQ(cutter.lowestHeightAt(0.0), 0.0);
  EXPECT_NEAR(cutter.lowestHeightAt(1.5), point / 2.0, 1e-12);
  EXPECT_NEAR(cutter.lowestHeightAt(3.0), point, 1e-12);
  // Wider than the drill: the holder's cone from ø20 to ø30 over its first 10 mm.
  EXPECT_NEAR(cutter.lowestHeightAt(12.5), 40.0 + 5.0, 1e-12);
  EXPECT_DOUBLE_EQ(cutter.lowestHeightAt(20.0), 50.0);
  EXPECT_TRUE(std::isinf(cutter.lowestHeightAt(20.5)));
  EXPECT_DOUBLE_EQ(cutter.outerRadius(), 20.0);
  EXPECT_FALSE(cutter.defaultHolder);

  EXPECT_EQ(cutter.partAt(1.0), CutterPart::Cutting);
  EXPECT_EQ(cutter.partAt(35.0), CutterPart::Shank);
  EXPECT_EQ(cutter.partAt(45.0), CutterPart::Holder);
  EXPECT_EQ(cutter.partAt(1e6), CutterPart::Holder);  // the spindle above
  EXPECT_DOUBLE_EQ(cutter.radiusUpTo(39.0), 3.0);
  EXPECT_DOUBLE_EQ(cutter.radiusUpTo(45.0), 12.5);
}

struct LengthCase {
  const char* name;
  host::cam::tools::ToolRecord record;
  double fluteLength;
  double stickOut;
  double holderRadius;
};

host::cam::tools::ToolRecord endMill(std::optional<double> lcf, std::optional<double> oal,
                                     std::optional<double> lb, std::optional<double> shank) {
  host::cam::tools::ToolRecord tool;
  tool.type = "flat end mill";
  tool.diameter = 0.8;
  tool.fluteLength = lcf;
  tool.overallLength = oal;
  tool.bodyLength = lb;
  tool.shaftDiameter = shank;
  return tool;
}

void PrintTo(const LengthCase& c, std::ostream* out) {
  *out << c.name;
}

class CutterLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(CutterLengths, FollowTheLibraryElseTheDefaults) {
  const verify::Cutter cutter = verify::cutterOf(GetParam().record);
  EXPECT_DOUBLE_EQ(cutter.fluteLength, GetParam().fluteLength);
  EXPECT_DOUBLE_EQ(cutter.stickOut, GetParam().stickOut);
  EXPECT_TRUE(cutter.defaultHolder);
  EXPECT_DOUBLE_EQ(cutter.outerRadius(), GetParam().holderRadius);
  EXPECT_DOUBLE_EQ(cutter.lowestHeightAt(4.0), 0.0);  // flat end
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, CutterLengths,
    ::testing::Values(
        LengthCase{"BodyLengthIsTheStickOut", endMill(2.0, 6.0, 4.5, std::nullopt), 20, 45, 16},
        LengthCase{"OverallLengthLessTheGrip", endMill(2.0, 6.0, std::nullopt, 1.2), 20, 60 - 24,
                   16},
        LengthCase{"FlutesAndAMarginWithoutLengths",
                   endMill(std::nullopt, std::nullopt, std::nullopt, std::nullopt), 24, 39, 16},
        LengthCase{"NeverShorterThanTheFlutes", endMill(4.0, 4.5, std::nullopt, std::nullopt), 40,
                   40, 16}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Cutter, ToolDataWithoutAnAngleTakesTheUsualOneOfItsType) {
  host::cam::toolpath::ToolData spot;
  spot.type = "spot drill";
  spot.diameter = 10.0;
  const verify::Cutter cutter = verify::cutterOf(spot);
  EXPECT_EQ(cutter.kind, verify::CutterKind::RimCutter);
  EXPECT_DOUBLE_EQ(cutter.pointAngle, 90.0);
  EXPECT_NEAR(cutter.lowestHeightAt(5.0), 5.0, 1e-12);

  host::cam::toolpath::ToolData tap;
  tap.type = "tap left hand";
  tap.diameter = 8.0;
  tap.threadPitch = 1.25;
  EXPECT_EQ(verify::cutterOf(tap).kind, verify::CutterKind::ThreadCutter);
  EXPECT_DOUBLE_EQ(verify::cutterOf(tap).lowestHeightAt(4.0), 0.0);
}

}  // namespace
}  // namespace verify_test
