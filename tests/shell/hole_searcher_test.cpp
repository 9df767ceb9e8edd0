// "Hole Searcher" pressed by a person on real parts: the dialog it opens, the report in its box
// and what it shows when the setup, the analysis or the dialog itself fails.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "addin_host_fixture.h"
#include "host/occt/part_builder.h"

namespace vantor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

const std::string kNoContextText =
    "Error: Please open a file, activate CAM workspace and a Setup with models.";

class HoleSearcherTest : public AddinHostTest {
 protected:
  // Opens `part` in a document whose CAM product has one setup "Setup1" machining it.
  host::core::Ptr<host::sim::SimSetup> openPart(const host::occt::PartBuilder& part) {
    auto body = part.body("Plate");
    auto document = host().openDocument("Part", {body});
    return document->addSetup("Setup1", {body});
  }

  // Presses the button and returns the result box's text.
  std::string search() {
    driver().pressButton(kHoleSearcher);
    EXPECT_TRUE(driver().hasOpenDialog());
    const auto dialog = driver().dialog();
    const auto* box = dialog.find("hole_results_textbox");
    return box != nullptr ? box->value : "<no result box>";
  }
};

TEST_F(HoleSearcherTest, ShowsLogoAndTheReportOfTheActiveSetupInAReadOnlyBox) {
  loadAddin();
  openPart(host::occt::PartBuilder()
               .plate(60.0, 40.0, 10.0)
               .throughHole(10.0, 10.0, 6.6)
               .throughHole(30.0, 10.0, 6.6)
               .counterbore(45.0, 25.0, 11.0, 4.0, 6.6));

  const std::string report = search();

  const auto dialog = driver().dialog();
  EXPECT_EQ(dialog.ids(), (std::vector<std::string>{"searcherLogoImage", "hole_results_textbox"}));
  const auto& logo = dialog.input("searcherLogoImage");
  EXPECT_EQ(logo.kind, host::sim::InputKind::Image);
  EXPECT_EQ(logo.label, "");
  EXPECT_EQ(std::filesystem::path(logo.value),
            built_addin_folder() / "resources" / "iconSearch.png");
  EXPECT_TRUE(std::filesystem::is_regular_file(logo.value));

  const auto& box = dialog.input("hole_results_textbox");
  EXPECT_EQ(box.kind, host::sim::InputKind::TextBox);
  EXPECT_EQ(box.label, "");
  EXPECT_TRUE(box.isReadOnly);
  EXPECT_EQ(box.numRows, 20);

  EXPECT_THAT(report, StartsWith("Hole Searcher Results (Setup: Setup1)\n"));
  EXPECT_THAT(report, HasSubstr("Total Holes Found: 3"));
  EXPECT_THAT(report, HasSubstr("ø6.600 mm : 2 hole(s)"));
  EXPECT_THAT(report, HasSubstr("Counterbore: ø11.000 / ø6.600 mm : 1 hole(s)"));
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(HoleSearcherTest, OffersOnlyACloseButtonThatChangesNothing) {
  loadAddin();
  auto setup = openPart(host::occt::PartBuilder().plate(40.0, 40.0, 10.0).throughHole(20, 20, 5));

  search();
  const auto dialog = driver().dialog();
  EXPECT_EQ(dialog.okButtonText, "Close");
  EXPECT_FALSE(dialog.isCancelButtonDisplayed);

  EXPECT_TRUE(driver().pressOk());
  EXPECT_FALSE(driver().hasOpenDialog());
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_EQ(setup->modelList().size(), 1u);
}

TEST_F(HoleSearcherTest, ASetupWhoseHolesAreAllInaccessibleSaysSoUnderItsName) {
  loadAddin();
  openPart(host::occt::PartBuilder()
               .plate(60.0, 40.0, 10.0)
               .holeFromBelow(15.0, 20.0, 8.0, 5.0)
               .tiltedHole(40.0, 20.0, 6.0, 25.0));

  EXPECT_EQ(search(), "Hole Searcher Results (Setup: Setup1)\nNo accessible holes found...");
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(HoleSearcherTest, WithoutAnActiveSetupShowsTheMessageThenTheDialogWithTheErrorText) {
  loadAddin();
  openPart(host::occt::PartBuilder().plate(40.0, 40.0, 10.0).throughHole(20, 20, 5))
      ->isActive(false);

  EXPECT_EQ(search(), kNoContextText);
  EXPECT_THAT(messages(), ElementsAre("default|Please activate a CAM Setup."));
}

TEST_F(HoleSearcherTest, WithoutADocumentShowsTheContextMessageThenTheErrorText) {
  loadAddin();

  EXPECT_EQ(search(), kNoContextText);
  EXPECT_EQ(driver().messageBoxes().size(), 1u);
}

// On a host without a user interface the context's message cannot be shown: the command's
// catch-all gets the failure and writes it to the console.
TEST_F(HoleSearcherTest, WithoutAUserInterfaceTheContextFailsIntoTheCatchAll) {
  loadAddin();
  driver().removeUserInterface();

  driver().pressButton(kHoleSearcher);

  EXPECT_THAT(driver().messageBoxes(), IsEmpty());
  EXPECT_THAT(driver().uncaughtErrors(), IsEmpty());
  ASSERT_FALSE(driver().consoleLines().empty());
  EXPECT_THAT(driver().consoleLines().back(),
              StartsWith("Command Created Failed:\nNo user interface to show the message "
                         "\"Please open a model file.\""));
}

TEST_F(HoleSearcherTest, AFailedAnalysisIsReportedAndTheBoxSaysNoHolesWereFound) {
  loadAddin();
  openPart(host::occt::PartBuilder().plate(40.0, 40.0, 10.0).throughHole(20, 20, 5));
  driver().failHostCall("BRepBody.faces");

  EXPECT_EQ(search(), "Hole Searcher Results (Setup: Setup1)\nNo accessible holes found...");
  ASSERT_EQ(driver().messageBoxes().size(), 1u);
  EXPECT_THAT(driver().messageBoxes()[0].text, StartsWith("Hole Analysis Failed:\n"));
}

TEST_F(HoleSearcherTest, AFailureWhileBuildingTheDialogKeepsWhatWasAddedAndIsReported) {
  loadAddin();
  openPart(host::occt::PartBuilder().plate(40.0, 40.0, 10.0).throughHole(20, 20, 5));
  driver().failHostCall("CommandInputs.addTextBoxCommandInput");

  driver().pressButton(kHoleSearcher);

  ASSERT_EQ(driver().messageBoxes().size(), 1u);
  EXPECT_THAT(driver().messageBoxes()[0].text, StartsWith("Command Created Failed:\n"));
  EXPECT_THAT(driver().messageBoxes()[0].text, HasSubstr("CommandInputs.addTextBoxCommandInput"));
  ASSERT_TRUE(driver().hasOpenDialog());
  EXPECT_EQ(driver().dialog().ids(), std::vector<std::string>{"searcherLogoImage"});
  EXPECT_THAT(driver().uncaughtErrors(), IsEmpty());
}

// Nothing is cached: a second opening analyses the setup as it is then.
TEST_F(HoleSearcherTest, EachOpeningAnalysesTheSetupAnew) {
  loadAddin();
  auto setup = openPart(host::occt::PartBuilder().plate(40.0, 40.0, 10.0).throughHole(20, 20, 5));
  EXPECT_THAT(search(), HasSubstr("Total Holes Found: 1"));
  driver().pressOk();

  auto twoHoles = host::occt::PartBuilder()
                      .plate(40.0, 40.0, 10.0)
                      .throughHole(10, 20, 5)
                      .throughHole(30, 20, 5);
  setup->setModels({twoHoles.body("Plate")});

  EXPECT_THAT(search(), HasSubstr("Total Holes Found: 2"));
}

}  // namespace
}  // namespace vantor::testing
