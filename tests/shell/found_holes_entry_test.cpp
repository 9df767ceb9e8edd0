// The plug-in's `found_holes` entry as the host calls it: the holes the Hole Searcher reports,
// with their faces in the setup's WCS, and a quiet error code whenever there is nothing to
// look at or the analysis fails.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "addin_host_fixture.h"
#include "host/occt/part_builder.h"

namespace vantor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class FoundHolesEntryTest : public AddinHostTest {
 protected:
  host::core::Ptr<host::sim::SimSetup> openPart(const host::occt::PartBuilder& part) {
    auto body = part.body("Plate");
    auto document = host().openDocument("Part", {body});
    return document->addSetup("Setup1", {body});
  }

  // The error the host raises when asking, or "no error".
  std::string foundHolesError() {
    try {
      host().foundHoles();
    } catch (const host::sim::FoundHolesError& error) {
      return error.what();
    }
    return "no error";
  }

  std::string reportOfSearch() {
    driver().pressButton(kHoleSearcher);
    const host::sim::DialogSnapshot dialog = driver().dialog();
    const auto* box = dialog.find("hole_results_textbox");
    const std::string text = box != nullptr ? box->value : "";
    driver().pressOk();
    return text;
  }
};

// Where a face's axis meets the face's upper rim, in the setup's WCS (mm).
std::pair<double, double> upperRimCentre(const host::cam::FaceData& face) {
  return {face.axisPoint[0] + face.top * face.axisDirection[0],
          face.axisPoint[1] + face.top * face.axisDirection[1]};
}

TEST_F(FoundHolesEntryTest, HandsOverTheHolesOfTheReportWithTheirFacesInTheWcs) {
  loadAddin();
  auto setup = openPart(host::occt::PartBuilder()
                            .plate(60.0, 40.0, 10.0)
                            .throughHole(10.0, 10.0, 6.6)
                            .counterbore(45.0, 25.0, 11.0, 4.0, 6.6)
                            .blindHole(20.0, 30.0, 5.035, 6.0)
                            .tiltedHole(35.0, 10.0, 6.0, 20.0));
  // WCS origin at the plate's far top corner, X along the model's -X: (x, y) -> (60-x, 40-y).
  setup->setWorkCoordinateSystem(host::core::Point3D(6.0, 4.0, 1.0),
                                 host::core::Vector3D(-1.0, 0.0, 0.0),
                                 host::core::Vector3D(0.0, 0.0, 1.0));
  const std::string report = reportOfSearch();
  const std::size_t boxesBefore = driver().messageBoxes().size();

  const std::vector<host::sim::FoundHole> holes = host().foundHoles();

  EXPECT_THAT(report, HasSubstr("Total Holes Found: 3\n"));
  ASSERT_EQ(holes.size(), 3u);
  struct Expected {
    std::string type;
    std::vector<double> diametersCm;
    bool tapped;
    std::string thread;
    double x;
    double y;
  };
  const std::vector<Expected> expected = {
      {"Simple Hole", {0.66}, false, "", 50.0, 30.0},
      {"Counterbore", {1.1, 0.66}, false, "", 15.0, 15.0},
      {"Simple Hole (Thread Match: M6x1.0)", {0.5035}, true, "M6x1.0", 40.0, 10.0},
  };
  for (const Expected& want : expected) {
    SCOPED_TRACE(want.type);
    const auto found = std::find_if(holes.begin(), holes.end(),
                                    [&](const auto& hole) { return hole.type == want.type; });
    ASSERT_NE(found, holes.end());
    EXPECT_EQ(found->diametersCm, want.diametersCm);
    EXPECT_EQ(found->tapped, want.tapped);
    EXPECT_EQ(found->threadDesignation, want.thread);
    ASSERT_EQ(found->faces.size(), want.diametersCm.size());
    for (std::size_t i = 0; i < found->faces.size(); ++i) {
      const auto& face = found->faces[i];
      EXPECT_TRUE(face.isCylinder);
      EXPECT_NEAR(face.radiusMm * 2.0, want.diametersCm[i] * 10.0, 1e-6);
      const auto [x, y] = upperRimCentre(face);
      EXPECT_NEAR(x, want.x, 1e-6);
      EXPECT_NEAR(y, want.y, 1e-6);
    }
    // The top segment's face first: its rim lies at the plate's top, z = 0 in this WCS.
    const auto& top = found->faces.front();
    EXPECT_NEAR(top.axisPoint[2] + top.top * top.axisDirection[2], 0.0, 1e-6);
  }
  // Asking shows nothing and lets nothing escape.
  EXPECT_EQ(driver().messageBoxes().size(), boxesBefore);
  EXPECT_THAT(driver().uncaughtErrors(), IsEmpty());
}

TEST_F(FoundHolesEntryTest, APartWithoutHolesGivesAnEmptyList) {
  loadAddin();
  openPart(host::occt::PartBuilder().plate(40.0, 40.0, 10.0).holeFromBelow(20, 20, 8, 5));

  EXPECT_THAT(host().foundHoles(), IsEmpty());
  EXPECT_THAT(messages(), IsEmpty());
}

// Nothing to look at, or an analysis that fails: an error the host can show, no message box of
// the add-in's, nothing escaping it, and the add-in still answers afterwards.
TEST_F(FoundHolesEntryTest, WithoutASetupOrWithAFailingAnalysisTheHostGetsAnErrorAndNoMessage) {
  loadAddin();
  EXPECT_THAT(foundHolesError(), HasSubstr("no active CAM setup with models"));

  host().openDocument("Design only", {host::occt::PartBuilder().plate(40, 40, 10).body("B")},
                      false);
  EXPECT_THAT(foundHolesError(), HasSubstr("no active CAM setup with models"));

  openPart(host::occt::PartBuilder().plate(40.0, 40.0, 10.0).throughHole(20, 20, 5))
      ->isActive(false);
  EXPECT_THAT(foundHolesError(), HasSubstr("no active CAM setup with models"));

  openPart(host::occt::PartBuilder().plate(40.0, 40.0, 10.0).throughHole(20, 20, 5));
  driver().failHostCall("BRepBody.faces", host::sim::HostCallFailure::Once);
  EXPECT_THAT(foundHolesError(), HasSubstr("its hole recognition failed"));

  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(driver().uncaughtErrors(), IsEmpty());
  EXPECT_EQ(host().foundHoles().size(), 1u);
}

}  // namespace
}  // namespace vantor::testing
