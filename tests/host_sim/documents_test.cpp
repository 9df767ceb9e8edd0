// Documents, the CAM product and setups as the add-in reads them through the host API.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/occt/part_builder.h"
#include "host/sim/sim_host.h"
#include "host/sim/wcs_axes.h"

namespace host::sim {
namespace {

void expectVector(const core::Vector3D& actual, double x, double y, double z) {
  EXPECT_NEAR(actual.x(), x, 1e-12);
  EXPECT_NEAR(actual.y(), y, 1e-12);
  EXPECT_NEAR(actual.z(), z, 1e-12);
}

core::Ptr<cam::CAM> camOf(const core::Ptr<core::Document>& document) {
  return cam::CAM::cast(document->products()->itemByProductType("CAMProductType"));
}

class DocumentsTest : public ::testing::Test {
 protected:
  SimHost host;
  core::Ptr<fusion::BRepBody> plate =
      occt::PartBuilder().plate(40, 30, 10).throughHole(10, 10, 6).body("Plate");
};

TEST_F(DocumentsTest, ActiveDocumentIsTheOneInFront) {
  auto app = core::Application::get();
  EXPECT_EQ(app->activeDocument(), nullptr);
  auto first = host.openDocument("first", {plate});
  auto second = host.openDocument("second", {}, false);
  EXPECT_EQ(app->activeDocument()->name(), "second");
  host.activateDocument(first);
  EXPECT_EQ(app->activeDocument()->name(), "first");
  host.closeDocument();
  EXPECT_EQ(app->activeDocument()->name(), "second");
  host.closeDocument();
  EXPECT_EQ(app->activeDocument(), nullptr);
}

TEST_F(DocumentsTest, CamProductOnlyWhenTheDocumentHasOne) {
  auto app = core::Application::get();
  host.openDocument("design only", {plate}, false);
  EXPECT_EQ(app->activeDocument()->products()->itemByProductType("CAMProductType"), nullptr);
  EXPECT_NE(app->activeDocument()->products()->itemByProductType("DesignProductType"), nullptr);

  host.openDocument("with cam", {plate});
  auto cam = camOf(app->activeDocument());
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->productType(), "CAMProductType");
  EXPECT_EQ(cam->setups().count(), 0u);
}

TEST_F(DocumentsTest, SetupsKeepOrderActiveFlagAndModels) {
  auto document = host.openDocument("part", {plate});
  auto setup1 = document->addSetup("Setup1", {plate});
  auto setup2 = document->addSetup("Setup2", {});
  auto setups = camOf(core::Application::get()->activeDocument())->setups();
  ASSERT_EQ(setups.count(), 2u);
  EXPECT_EQ(setups.item(0)->name(), "Setup1");
  EXPECT_TRUE(setups.item(0)->isActive());  // the first setup starts active
  EXPECT_FALSE(setups.item(1)->isActive());
  EXPECT_EQ(setups.item(0)->models().count(), 1u);
  EXPECT_EQ(fusion::BRepBody::cast(setups.item(0)->models().item(0)), plate);
  EXPECT_EQ(setups.item(1)->models().count(), 0u);

  document->cam()->activate(setup2);
  EXPECT_FALSE(setups.item(0)->isActive());
  EXPECT_TRUE(setups.item(1)->isActive());
  setup2->isActive(false);
  EXPECT_FALSE(setups.item(1)->isActive());
}

TEST_F(DocumentsTest, RotatedWcsGivesItsAxesThroughGetAsCoordinateSystem) {
  auto setup = host.openDocument("part", {plate})->addSetup("Setup1", {plate});
  // Z along model X, X along model Y; Y follows as Z x X = model Z.
  setup->setWorkCoordinateSystem(core::Point3D(1, 2, 3), core::Vector3D(0, 2, 0),
                                 core::Vector3D(5, 0, 0));
  const core::Matrix3D wcs = setup->workCoordinateSystem();
  core::Point3D origin;
  core::Vector3D x, y, z;
  wcs.getAsCoordinateSystem(origin, x, y, z);
  EXPECT_EQ(origin.x(), 1.0);
  EXPECT_EQ(origin.y(), 2.0);
  EXPECT_EQ(origin.z(), 3.0);
  expectVector(x, 0, 1, 0);
  expectVector(y, 0, 0, 1);
  expectVector(z, 1, 0, 0);

  // The matrix maps WCS coordinates into the model.
  core::Point3D wcsPoint(1, 0, 2);
  wcsPoint.transformBy(wcs);
  EXPECT_NEAR(wcsPoint.x(), 3.0, 1e-12);
  EXPECT_NEAR(wcsPoint.y(), 3.0, 1e-12);
  EXPECT_NEAR(wcsPoint.z(), 3.0, 1e-12);

  // A WCS tilted 30 degrees about model X.
  const double c = std::cos(M_PI / 6);
  const double s = std::sin(M_PI / 6);
  setup->setWorkCoordinateSystem(core::Point3D(), core::Vector3D(1, 0, 0),
                                 core::Vector3D(0, -s, c));
  setup->workCoordinateSystem().getAsCoordinateSystem(origin, x, y, z);
  expectVector(y, 0, c, s);
  expectVector(z, 0, -s, c);
}

TEST_F(DocumentsTest, ImpossibleWcsAxesAreRefused) {
  auto setup = host.openDocument("part", {plate})->addSetup("Setup1", {plate});
  EXPECT_THROW(setup->setWorkCoordinateSystem({}, core::Vector3D(), core::Vector3D(0, 0, 1)),
               std::invalid_argument);
  EXPECT_THROW(setup->setWorkCoordinateSystem({}, core::Vector3D(1, 0, 1), core::Vector3D(0, 0, 1)),
               std::invalid_argument);
  EXPECT_THROW(host.openDocument("no cam", {}, false)->addSetup("Setup1", {}), std::logic_error);
}

struct AxesCase {
  const char* what;
  std::optional<core::Vector3D> z;
  std::optional<core::Vector3D> x;
  core::Vector3D expectedX;
  core::Vector3D expectedZ;
};

TEST(WcsAxes, MissingAxesAreCompletedDeterministically) {
  const double h = std::sqrt(0.5);
  const std::vector<AxesCase> cases = {
      {"nothing given", std::nullopt, std::nullopt, {1, 0, 0}, {0, 0, 1}},
      {"Z down", core::Vector3D(0, 0, -2), std::nullopt, {1, 0, 0}, {0, 0, -1}},
      {"Z along model X", core::Vector3D(3, 0, 0), std::nullopt, {0, 1, 0}, {1, 0, 0}},
      {"Z along model Y", core::Vector3D(0, 1, 0), std::nullopt, {1, 0, 0}, {0, 1, 0}},
      {"Z tilted, closer to X", core::Vector3D(1, 0, 1), std::nullopt, {0, 1, 0}, {h, 0, h}},
      {"Z between X and Y", core::Vector3D(1, 1, 0), std::nullopt, {h, -h, 0}, {h, h, 0}},
      {"only X", std::nullopt, core::Vector3D(0, 4, 0), {0, 1, 0}, {0, 0, 1}},
      {"both", core::Vector3D(0, 0, 1), core::Vector3D(0, -1, 0), {0, -1, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WcsAxes axes = completeWcsAxes(c.z, c.x);
    expectVector(axes.xAxis, c.expectedX.x(), c.expectedX.y(), c.expectedX.z());
    expectVector(axes.zAxis, c.expectedZ.x(), c.expectedZ.y(), c.expectedZ.z());
  }
  EXPECT_THROW(completeWcsAxes(core::Vector3D(), std::nullopt), std::invalid_argument);
}

}  // namespace
}  // namespace host::sim
