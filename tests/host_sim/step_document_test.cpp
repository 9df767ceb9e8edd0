// Opening a STEP file as a person does: one document, one active setup over its models.
#include <gtest/gtest.h>

#include <string>

#include "host/occt/part_builder.h"
#include "host/occt/step_import.h"
#include "host/sim/sim_host.h"
#include "temp_folder.h"

namespace host::sim {
namespace {

// Each test gets a fresh temporary folder, a STEP file written into it before the test body runs,
// and its own SimHost.
class StepDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    occt::PartBuilder().plate(40, 30, 10).throughHole(10, 10, 6).exportStep(file);
  }

  testing::TempFolder folder;
  // Members are built in declaration order, so the folder exists before this path is formed from
  // it.
  std::filesystem::path file = folder.path() / "bracket.step";
  SimHost host;
};

TEST_F(StepDocumentTest, OpensWithOneActiveSetupHoldingTheFilesModels) {
  host.openStep(file);
  auto document = core::Application::get()->activeDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->name(), "bracket");
  auto cam = cam::CAM::cast(document->products()->itemByProductType("CAMProductType"));
  ASSERT_NE(cam, nullptr);
  ASSERT_EQ(cam->setups().count(), 1u);
  auto setup = cam->setups().item(0);
  EXPECT_EQ(setup->name(), "Setup1");
  EXPECT_TRUE(setup->isActive());
  ASSERT_EQ(setup->models().count(), 1u);
  auto body = fusion::BRepBody::cast(setup->models().item(0));
  ASSERT_NE(body, nullptr);
  // A plain box has six faces and the hole's wall adds more, so this shows the hole came through
  // the import.
  EXPECT_GT(body->faces().count(), 6u);
  // With no origin or Z axis given, the WCS equals a default-constructed Matrix3D.
  EXPECT_TRUE(setup->workCoordinateSystem().isEqualTo(core::Matrix3D()));
}

TEST_F(StepDocumentTest, GivenOriginAndZAxisPlaceTheWcs) {
  // Z = (0,0,-1) with X kept at (1,0,0) needs Y = (0,-1,0), since X × Y must give Z.
  auto document = host.openStep(file, core::Point3D(4, 3, 1), core::Vector3D(0, 0, -1));
  core::Point3D origin;
  core::Vector3D x, y, z;
  document->cam()->setupList()[0]->workCoordinateSystem().getAsCoordinateSystem(origin, x, y, z);
  EXPECT_EQ(origin.x(), 4.0);
  EXPECT_EQ(origin.z(), 1.0);
  EXPECT_EQ(x.x(), 1.0);
  EXPECT_EQ(y.y(), -1.0);
  EXPECT_EQ(z.z(), -1.0);
}

TEST_F(StepDocumentTest, MissingFileIsTheImportersErrorNamingTheFile) {
  const auto missing = folder.path() / "missing.step";
  try {
    host.openStep(missing);
    FAIL() << "no error";
  } catch (const occt::StepImportError& error) {
    EXPECT_NE(std::string(error.what()).find("missing.step"), std::string::npos);
  }
  // A failed import leaves no active document behind.
  EXPECT_EQ(core::Application::get()->activeDocument(), nullptr);
}

}  // namespace
}  // namespace host::sim
