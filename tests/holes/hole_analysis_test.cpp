/*
 * Runs _helper_analyze_all_holes on bodies built with PartBuilder, mostly through
 * HoleAnalysisTest, which gathers the models into one collection and defaults to setup Z +Z and an
 * identity model-to-WCS transform. Together the cases pin the rules the analysis keeps: a hole
 * must open toward setup Z with material around it, coaxial faces with the same rounded WCS centre
 * join into one record even across bodies and occurrences, and segments are kept top-down until
 * the hole widens. The smallest diameter is matched against THREAD_RANGES, and a failing host call
 * drops every record and shows one message. PartBuilder works in millimetres, while records and
 * moved_body work in centimetres. The last case checks the text _helper_get_hole_report_string
 * builds from the records.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include "analysis_fixture.h"
#include "vantor/holes/hole_report.h"

namespace vantor {
namespace {

using host::core::Matrix3D;
using host::core::Ptr;
using host::fusion::BRepFace;
using host::occt::PartBuilder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::cylinder_face;
using testing_support::HoleAnalysisTest;
using testing_support::moved_body;
using testing_support::through_flags;

// The 60 x 40 x 10 mm plate most cases drill into; each call starts a new builder.
PartBuilder plate() {
  return PartBuilder().plate(60, 40, 10);
}

// Rigid motions for moved_body, whose lengths are in cm rather than the builder's mm.
gp_Trsf translation_cm(double x, double y, double z) {
  gp_Trsf motion;
  motion.SetTranslation(gp_Vec(x, y, z));
  return motion;
}

// Rotation about an axis through the model origin, with the angle converted from degrees to
// radians.
gp_Trsf rotation_deg(const gp_Dir& axis, double degrees) {
  gp_Trsf motion;
  motion.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), axis), degrees * M_PI / 180.0);
  return motion;
}

TEST_F(HoleAnalysisTest, ThroughHoleIsOneSimpleThroughSegment) {
  const auto body = plate().throughHole(20, 15, 8).body("Plate");
  const auto records = analyze({body});

  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  const HoleRecord& hole = records->front();
  // The 8 mm hole comes back as 0.8 cm, and cylinder_face finds its face by that diameter.
  const auto face = cylinder_face(body, 0.8);
  EXPECT_THAT(hole.all_faces, ElementsAre(face));
  EXPECT_EQ(hole.is_through_segments.front().face, face);
  EXPECT_THAT(through_flags(hole), ElementsAre(true));
  EXPECT_THAT(hole.actual_diameters_cm, ElementsAre(0.8));
  EXPECT_THAT(hole.report_diameters, ElementsAre(0.8));
  // The single through face is also the tap face, yet is_tapped stays false, so the type carries
  // no thread suffix.
  EXPECT_EQ(hole.tap_face, face);
  EXPECT_FALSE(hole.is_tapped);
  EXPECT_EQ(hole.report_type_str, "Simple Hole");
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(HoleAnalysisTest, CounterboreListsBoreThenHoleAndTapsTheHole) {
  const auto body = plate().counterbore(20, 15, 10, 4, 6.6).body("Plate");
  const auto records = analyze({body});

  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  const HoleRecord& hole = records->front();
  const auto bore = cylinder_face(body, 1.0);
  const auto hole_face = cylinder_face(body, 0.66);
  // Faces are listed top-down: the 10 mm bore, then the 6.6 mm hole. Only the lower segment is
  // through, and the tap face is that lower, narrower face.
  EXPECT_THAT(hole.all_faces, ElementsAre(bore, hole_face));
  EXPECT_THAT(hole.actual_diameters_cm, ElementsAre(1.0, 0.66));
  EXPECT_THAT(hole.report_diameters, ElementsAre(1.0, 0.66));
  EXPECT_THAT(through_flags(hole), ElementsAre(false, true));
  EXPECT_EQ(hole.is_through_segments[1].face, hole_face);
  EXPECT_EQ(hole.tap_face, hole_face);
  EXPECT_EQ(hole.report_type_str, "Counterbore");
}

// Five holes, 35 mm apart along a 200 mm plate, cover diameters that do and do not match a thread
// row.
TEST_F(HoleAnalysisTest, SmallestDiameterIsMatchedAgainstTheThreadTable) {
  struct Case {
    double diameter_mm;
    const char* designation;  // null: not tapped
  };
  const std::vector<Case> cases = {
      {5.035, "M6x1.0"}, {5.0, nullptr}, {10.224, "M12x1.75"}, {21.0, "M24x3.0"}, {8.5, nullptr}};
  PartBuilder part = PartBuilder().plate(200, 40, 10);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    part.throughHole(20.0 + 35.0 * static_cast<double>(i), 20, cases[i].diameter_mm);
  }
  const auto records = analyze({part.body("Plate")});

  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), cases.size());
  for (const Case& expected : cases) {
    SCOPED_TRACE(expected.diameter_mm);
    const HoleRecord* hole = nullptr;
    for (const HoleRecord& record : *records) {
      // A record is found by its first diameter converted back to mm, for example 0.5035 cm times
      // 10 against 5.035.
      if (std::abs(record.actual_diameters_cm.front() * 10.0 - expected.diameter_mm) < 1e-9) {
        hole = &record;
      }
    }
    ASSERT_NE(hole, nullptr);
    // An untapped hole has no thread row, an empty designation and the plain type.
    if (expected.designation == nullptr) {
      EXPECT_FALSE(hole->is_tapped);
      EXPECT_EQ(hole->thread_data, std::nullopt);
      EXPECT_EQ(hole->thread_designation, "");
      EXPECT_EQ(hole->report_type_str, "Simple Hole");
    } else {
      EXPECT_TRUE(hole->is_tapped);
      EXPECT_EQ(hole->thread_data, THREAD_RANGES.at(expected.designation));
      EXPECT_EQ(hole->thread_designation, expected.designation);
      EXPECT_EQ(hole->report_type_str,
                std::string("Simple Hole (Thread Match: ") + expected.designation + ")");
    }
  }
  // Pins the whole row for the first record apart from the table lookup above; it relies on
  // records keeping the order the holes were drilled in.
  EXPECT_EQ(records->front().thread_data, (ThreadRow{5.033, 5.037, 5.0, 6.0, 1.0}));
}

TEST_F(HoleAnalysisTest, HoleOpeningDownwardsGivesNoRecordAndNoMessage) {
  // A hole opening only on the bottom face points away from setup +Z and is skipped, as are a
  // blank plate and an empty collection. All three give nullopt rather than an empty vector, and
  // none shows a message.
  EXPECT_EQ(analyze({plate().holeFromBelow(20, 15, 8, 5).body("Plate")}), std::nullopt);
  EXPECT_EQ(analyze({plate().body("Blank")}), std::nullopt);
  EXPECT_EQ(analyze({}), std::nullopt);
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(HoleAnalysisTest, TiltedHoleIsIgnored) {
  // The tilted hole is dropped while the straight 6 mm hole beside it is kept; built with 30 as
  // its last argument, the tilted hole alone leaves no record.
  const auto records =
      analyze({plate().tiltedHole(20, 20, 6, 5).throughHole(45, 20, 6).body("Plate")});
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  EXPECT_THAT(records->front().actual_diameters_cm, ElementsAre(0.6));
  EXPECT_EQ(analyze({plate().tiltedHole(20, 20, 6, 30).body("Plate")}), std::nullopt);
}

TEST_F(HoleAnalysisTest, HoleWhoseAxisPointsDownPassesTheAxisTest) {
  // Turned over about X, a hole drilled from below opens at the top and its cylinder's axis
  // points along -Z.
  const auto body =
      moved_body(plate().holeFromBelow(20, 15, 8, 5), rotation_deg(gp::DX(), 180), "Turned plate");
  const auto face = cylinder_face(body, 0.8);
  ASSERT_NE(face, nullptr);
  // Confirms the premise that the cylinder's axis really points along -Z, so accepting it shows
  // the axis test takes either sense along setup Z.
  ASSERT_LT(host::core::Cylinder::cast(face->geometry())->axis().z(), -0.9999);

  const auto records = analyze({body});
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  EXPECT_THAT(records->front().all_faces, ElementsAre(face));
}

TEST_F(HoleAnalysisTest, OuterFaceOfABossIsNoHole) {
  // The boss's top looks up and borders its cylinder just as a hole's rim would; only the side
  // the material lies on tells them apart.
  const auto body = plate().boss(15, 20, 12, 8).throughHole(45, 20, 6).body("Plate");
  const auto records = analyze({body});

  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  EXPECT_THAT(records->front().all_faces, ElementsAre(cylinder_face(body, 0.6)));
  // Without the through hole nothing is left, so the boss alone yields no record.
  EXPECT_EQ(analyze({plate().boss(15, 20, 12, 8).body("Plate")}), std::nullopt);
}

TEST_F(HoleAnalysisTest, CoaxialFacesOfSeparateBodiesFormOneHole) {
  // A 12 mm hole in a plate that floats 2 mm above a plate with an 8 mm hole on the same axis.
  const auto lower = PartBuilder().plate(60, 40, 10).throughHole(20, 15, 8).body("Lower");
  // Upper is raised 1.2 cm, so its bottom sits 2 mm above Lower's top at 1.0 cm.
  const auto upper = moved_body(PartBuilder().plate(60, 40, 10).throughHole(20, 15, 12),
                                translation_cm(0, 0, 1.2), "Upper");
  const auto records = analyze({lower, upper});

  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  const HoleRecord& hole = records->front();
  // Across the gap the coaxial faces still form one record: the wider upper face first, then the
  // lower one, reported as a counterbore whose lower segment alone is through.
  EXPECT_THAT(hole.all_faces, ElementsAre(cylinder_face(upper, 1.2), cylinder_face(lower, 0.8)));
  EXPECT_EQ(hole.report_type_str, "Counterbore");
  EXPECT_THAT(through_flags(hole), ElementsAre(false, true));
}

TEST_F(HoleAnalysisTest, SameDiameterSplitOverTwoFacesCountsOnce) {
  const auto lower = PartBuilder().plate(60, 40, 10).throughHole(20, 15, 8).body("Lower");
  const auto upper = moved_body(PartBuilder().plate(60, 40, 10).throughHole(20, 15, 8),
                                translation_cm(0, 0, 1.0), "Upper");
  const auto records = analyze({lower, upper});

  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  // Stacked flush, the two 8 mm faces give one segment and one diameter, and only the upper face
  // is kept.
  EXPECT_THAT(records->front().all_faces, ElementsAre(cylinder_face(upper, 0.8)));
  EXPECT_EQ(records->front().report_type_str, "Simple Hole");
}

TEST_F(HoleAnalysisTest, SegmentsAtEqualHeightKeepTheOrderTheyWereCollectedIn) {
  // Two overlapping bodies of the same height with coaxial holes: both segments sit at the same
  // z, so the one collected first is the top segment, and a wider one after it ends the walk.
  const auto narrow = PartBuilder().plate(60, 40, 10).throughHole(20, 15, 8).body("Narrow");
  const auto wide = PartBuilder().plate(60, 40, 10).throughHole(20, 15, 12).body("Wide");
  // Height of a face's circular rim, or -1 when it has none; used to prove both segments start at
  // the same z.
  const auto rim_z = [](const Ptr<BRepFace>& face) {
    for (const auto& edge : face->edges()) {
      if (const auto circle = host::core::Circle3D::cast(edge->geometry())) {
        return circle->center().z();
      }
    }
    return -1.0;
  };
  ASSERT_EQ(rim_z(cylinder_face(narrow, 0.8)), rim_z(cylinder_face(wide, 1.2)));

  const auto narrow_first = analyze({narrow, wide});
  ASSERT_TRUE(narrow_first.has_value());
  // Narrow first: the wider face after it ends the walk, leaving 0.8 alone. Wide first: the hole
  // only narrows, giving 1.2 then 0.8.
  EXPECT_THAT(narrow_first->front().actual_diameters_cm, ElementsAre(0.8));

  const auto wide_first = analyze({wide, narrow});
  ASSERT_TRUE(wide_first.has_value());
  EXPECT_THAT(wide_first->front().actual_diameters_cm, ElementsAre(1.2, 0.8));
}

TEST_F(HoleAnalysisTest, CentresGroupByTheirRoundedWcsPosition) {
  struct Case {
    double offset_cm;  // of the upper plate along X
    std::size_t holes;
  };
  // 2.0000004 rounds to 2.0 and joins; 2.00001 differs in the 5th decimal and stands apart.
  for (const Case& c : {Case{0.0000004, 1}, Case{0.00001, 2}, Case{-0.000001, 2}}) {
    SCOPED_TRACE(c.offset_cm);
    const auto lower = PartBuilder().plate(60, 40, 10).throughHole(20, 15, 8).body("Lower");
    const auto upper = moved_body(PartBuilder().plate(60, 40, 10).throughHole(20, 15, 12),
                                  translation_cm(c.offset_cm, 0, 1.0), "Upper");
    const auto records = analyze({lower, upper});
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(records->size(), c.holes);
  }
}

TEST_F(HoleAnalysisTest, OccurrenceBodiesAreAnalysedWhereTheAssemblyPlacesThem) {
  // The component's plate with a 12 mm hole, placed on top of a body with an 8 mm hole.
  const auto lower = PartBuilder().plate(60, 40, 10).throughHole(20, 15, 8).body("Lower");
  const auto component = PartBuilder().plate(60, 40, 10).throughHole(20, 15, 12).body("Cover");
  Matrix3D placement;
  // Cell (2, 3) is the Z translation: 1.0 cm lifts the cover onto Lower's top face.
  placement.setCell(2, 3, 1.0);
  const auto occurrence = host::occt::makeOccurrence("Cover:1", placement, {component});

  const auto records = analyze({occurrence, lower});
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  // The occurrence is passed first, yet the cover's 12 mm face still comes above Lower's 8 mm
  // face, and the tap face is taken from the lower body.
  EXPECT_THAT(records->front().actual_diameters_cm, ElementsAre(1.2, 0.8));
  EXPECT_EQ(records->front().tap_face, cylinder_face(lower, 0.8));
}

TEST_F(HoleAnalysisTest, StepsAreKeptTopDownUntilTheHoleWidens) {
  // Each step is a pair whose first value is the diameter in mm, listed top-down: one hole narrows
  // 10, 8, 6; the other narrows to 6 and then widens to 10.
  const auto body = plate()
                        .steppedHole(15, 20, {{10, 3}, {8, 3}, {6, 4}})
                        .steppedHole(45, 20, {{6, 4}, {10, 2}, {8, 4}})
                        .body("Plate");
  const auto records = analyze({body});

  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 2u);
  // Record order is not pinned, so the three-face record is taken as the stepped hole.
  const HoleRecord& stepped =
      records->at(0).all_faces.size() == 3 ? records->at(0) : records->at(1);
  const HoleRecord& undercut = &stepped == &records->at(0) ? records->at(1) : records->at(0);

  EXPECT_THAT(stepped.actual_diameters_cm, ElementsAre(1.0, 0.8, 0.6));
  // Only the bottom step is through, and the tap face is the last, narrowest face.
  EXPECT_THAT(through_flags(stepped), ElementsAre(false, false, true));
  EXPECT_EQ(stepped.tap_face, stepped.all_faces.back());
  EXPECT_EQ(stepped.report_type_str, "Counterbore");

  // Below the 6 mm neck the hole widens to 10 mm: only the neck remains.
  EXPECT_THAT(undercut.actual_diameters_cm, ElementsAre(0.6));
  EXPECT_EQ(undercut.report_type_str, "Simple Hole");
}

TEST_F(HoleAnalysisTest, WcsTurnedOverSeesTheHoleFromBelow) {
  // Machining the bottom of a counterbored plate: the WCS Z axis is the model's -Z. The 6.6 mm
  // hole is on top now and the wider bore above it in the model ends the walk.
  Matrix3D wcs;
  // setWithCoordinateSystem gives the WCS-to-model matrix; its inverse is the model-to-WCS
  // transform, and the inversion must succeed.
  wcs.setWithCoordinateSystem({0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1});
  Matrix3D model_to_wcs = wcs.copy();
  ASSERT_TRUE(model_to_wcs.invert());
  const auto body = plate().counterbore(20, 15, 10, 4, 6.6).body("Plate");

  // Setup Z is passed as model -Z to match the turned WCS.
  const auto records = analyze({body}, {0, 0, -1}, model_to_wcs);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 1u);
  EXPECT_THAT(records->front().all_faces, ElementsAre(cylinder_face(body, 0.66)));
  EXPECT_EQ(records->front().report_type_str, "Simple Hole");
}

TEST_F(HoleAnalysisTest, FailingHostCallIsReportedAndDropsEveryRecord) {
  const auto body = plate().throughHole(20, 15, 8).throughHole(40, 15, 8).body("Plate");
  // Both holes analyse cleanly first, so the failure below comes only from the injected host call.
  ASSERT_TRUE(analyze({body}).has_value());

  host_.driver().failHostCall("SurfaceEvaluator.getNormalAtPoint");
  // Once normal evaluation throws, the whole analysis returns nullopt rather than a partial list.
  EXPECT_EQ(analyze({body}), std::nullopt);
  ASSERT_EQ(messages().size(), 1u);
  // The single message starts with a fixed header and names both the failing host call and the
  // helper.
  const std::string text = messages().front();
  EXPECT_TRUE(text.starts_with("Hole Analysis Failed:\n")) << text;
  EXPECT_NE(text.find("SurfaceEvaluator.getNormalAtPoint"), std::string::npos) << text;
  EXPECT_NE(text.find("_helper_analyze_all_holes"), std::string::npos) << text;
}

TEST_F(HoleAnalysisTest, ReportOfARealPartMatchesTheSearcherText) {
  const auto body = PartBuilder()
                        .plate(120, 40, 10)
                        .counterbore(15, 20, 10, 4, 6.6)
                        .counterbore(40, 20, 10, 4, 6.6)
                        .throughHole(65, 20, 5.035)
                        .counterbore(95, 20, 10, 4, 6.6)
                        .body("Plate");
  // Three identical counterbores and one 5.035 mm hole; the report counts each type-and-size
  // group, prints diameters in mm with three decimals and lists the unique ones in ascending
  // order.
  const auto records = analyze({body});
  ASSERT_TRUE(records.has_value());

  EXPECT_EQ(_helper_get_hole_report_string(*records, "Setup1"),
            "Hole Searcher Results (Setup: Setup1)\n"
            "Total Holes Found: 4\n"
            "\n"
            "Summary by Type and Size\n"
            "  - Counterbore: \u00f810.000 / \u00f86.600 mm : 3 hole(s)\n"
            "  - Simple Hole (Thread Match: M6x1.0): \u00f85.035 mm : 1 hole(s)\n"
            "\n"
            "\n"
            "All Unique Diameters Found (in mm)\n"
            "5.035, 6.600, 10.000");
}

}  // namespace
}  // namespace vantor
