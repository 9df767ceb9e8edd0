/*
 * Tests how _helper_get_cam_context builds a CAM context from a simulated host. Each case in the
 * parameterised suite arranges everything up to one missing precondition and expects nullopt plus
 * exactly one untitled, OK-only message box with a fixed text. When nothing is missing, the
 * context carries the application, user interface, document, CAM product, first active setup,
 * setup Z axis and a model-to-WCS transform. The last test feeds that context straight into
 * _helper_analyze_all_holes. A failing host call or an absent user interface reaches the caller as
 * an exception instead of a message.
 */
#include "vantor/holes/cam_context.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include "analysis_fixture.h"

namespace vantor {
namespace {

using host::core::Ptr;
using host::occt::PartBuilder;
using host::sim::SimHost;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A 60 x 40 x 10 plate with one counterbore, used wherever a case only needs a setup to hold some
// model; each call builds a new body.
Ptr<host::core::Base> part() {
  return PartBuilder().plate(60, 40, 10).counterbore(20, 15, 10, 4, 6.6).body("Plate");
}

// One precondition case: a label used for the test name and for PrintTo, an arrangement that
// prepares the host up to the missing step, and the exact text expected in the single box.
struct MissingCase {
  const char* name;
  std::function<void(SimHost&)> arrange;
  const char* message;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const MissingCase& c, std::ostream* os) {
  *os << c.name;
}

class CamContextMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(CamContextMissing, TellsThePersonWhatIsMissingAndGivesNothing) {
  SimHost host;
  GetParam().arrange(host);

  EXPECT_EQ(_helper_get_cam_context(host.application()), std::nullopt);
  const auto& boxes = host.driver().messageBoxes();
  // Exactly one box is required, so a case that also tripped a later precondition would fail here.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, GetParam().message);
  EXPECT_FALSE(boxes[0].hasTitle);
  EXPECT_EQ(boxes[0].buttons, host::core::MessageBoxButtonTypes::OKButtonType);
}

// Each case goes one step further than the one before it: nothing open, a document opened with
// false as its last argument, setups none of which is active, and an active setup holding no
// models. The final lambda names each instantiation after its case.
INSTANTIATE_TEST_SUITE_P(
    Preconditions, CamContextMissing,
    ::testing::Values(
        MissingCase{"NoDocument", [](SimHost&) {}, "Please open a model file."},
        MissingCase{"NoCamProduct",
                    [](SimHost& host) { host.openDocument("Bracket", {part()}, false); },
                    "CAM Product not accessible."},
        MissingCase{"NoActiveSetup",
                    [](SimHost& host) {
                      const auto document = host.openDocument("Bracket", {part()});
                      // Setup1 is switched off explicitly; the expected message requires that no
                      // setup in the document reports active.
                      document->addSetup("Setup1", {part()})->isActive(false);
                      document->addSetup("Setup2", {part()});
                    },
                    "Please activate a CAM Setup."},
        MissingCase{"NoModels",
                    [](SimHost& host) { host.openDocument("Bracket", {})->addSetup("Setup1", {}); },
                    "No models found in the active setup."}),
    [](const auto& test) { return std::string(test.param.name); });

// With no document open the helper must stop before asking for products; the driver counts host
// calls by name, so both product lookups must show zero calls.
TEST(CamContext, WithoutDocumentTheCamProductIsNotQueried) {
  SimHost host;
  _helper_get_cam_context(host.application());
  EXPECT_EQ(host.driver().hostCallCount("Document.products"), 0u);
  EXPECT_EQ(host.driver().hostCallCount("Products.itemByProductType"), 0u);
}

TEST(CamContext, ModelCoordinatesGiveIdentityAndTheFirstActiveSetupWins) {
  SimHost host;
  const auto document = host.openDocument("Bracket", {part()});
  const auto first = document->addSetup("Setup1", {part()});
  const auto second = document->addSetup("Setup2", {part()});
  second->isActive(true);  // two setups report active: collection order decides

  const auto context = _helper_get_cam_context(host.application());
  ASSERT_TRUE(context.has_value());
  EXPECT_EQ(context->app, host.application());
  EXPECT_EQ(context->ui, host.userInterface());
  EXPECT_EQ(context->doc, document);
  EXPECT_EQ(context->cam, document->cam());
  // The context's setup agrees with find_active_setup, both picking the first active setup in
  // collection order.
  EXPECT_EQ(context->setup, first);
  EXPECT_EQ(find_active_setup(context->cam), first);
  // With no WCS set on the setup, its Z axis is model Z and the transform equals a fresh
  // Matrix3D::create().
  EXPECT_EQ(context->setup_z_axis.z(), 1.0);
  EXPECT_TRUE(context->modelToWcsTransform.isEqualTo(host::core::Matrix3D::create()));
  EXPECT_THAT(host.driver().messageTexts(), IsEmpty());
}

// A host without a user interface: the context is whole when nothing is missing, and what
// would be shown becomes a failure for the caller's catch-all instead of a null dereference.
TEST(CamContext, WithoutAUserInterfaceAMissingPreconditionIsAFailureForTheCaller) {
  SimHost host;
  // With the user interface removed and no document, the missing-document message has nowhere to
  // go, so the helper throws std::runtime_error instead.
  host.driver().removeUserInterface();
  EXPECT_THROW(_helper_get_cam_context(host.application()), std::runtime_error);

  // Once every precondition is met no message is needed, and the context comes back whole with a
  // null ui.
  host.openDocument("Bracket", {part()})->addSetup("Setup1", {part()});
  const auto context = _helper_get_cam_context(host.application());
  ASSERT_TRUE(context.has_value());
  EXPECT_EQ(context->ui, nullptr);
}

TEST(CamContext, FailingHostCallPropagatesToTheCaller) {
  SimHost host;
  host.openDocument("Bracket", {part()})->addSetup("Setup1", {part()});
  // failHostCall makes the named call throw HostError; the helper lets it through and shows no
  // message of its own.
  host.driver().failHostCall("Setup.workCoordinateSystem");
  EXPECT_THROW(_helper_get_cam_context(host.application()), host::core::HostError);
  EXPECT_THAT(host.driver().messageTexts(), IsEmpty());
}

TEST(CamContext, RotatedWcsFindsHolesAlongTheModelXAxis) {
  // The plate is stood on its side: its holes now run along model X, and the setup's Z axis is
  // model X. Both holes share model (x, y) at their rims; only the WCS tells them apart.
  gp_Trsf stand_up;
  // Rotating +90 degrees about Y turns model +Z into model +X, so the holes' axes run along X.
  stand_up.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp::DY()), M_PI / 2.0);
  const auto body = testing_support::moved_body(
      PartBuilder().plate(60, 40, 10).counterbore(15, 20, 10, 4, 6.6).throughHole(45, 20, 5.035),
      stand_up, "Standing plate");

  SimHost host;
  host.openDocument("Standing", {body})
      ->addSetup("Setup1", {body})
      ->setWorkCoordinateSystem({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
  const auto context = _helper_get_cam_context(host.application());
  ASSERT_TRUE(context.has_value());
  EXPECT_NEAR(context->setup_z_axis.x(), 1.0, 1e-12);

  // The analysis takes every input from the context: the setup, its models, the Z axis, the
  // transform and the ui.
  const auto records =
      _helper_analyze_all_holes(context->setup, context->setup->models(), context->setup_z_axis,
                                context->modelToWcsTransform, context->ui);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 2u);
  // Record order is not pinned, so the counterbore is picked out by its two faces and the tapped
  // hole is whichever record remains.
  const HoleRecord& counterbore =
      records->at(0).all_faces.size() == 2 ? records->at(0) : records->at(1);
  const HoleRecord& tapped = &counterbore == &records->at(0) ? records->at(1) : records->at(0);
  EXPECT_THAT(counterbore.actual_diameters_cm, ElementsAre(1.0, 0.66));
  // The tap face is the 6.6 mm hole's face, found by its 0.66 cm diameter.
  EXPECT_EQ(counterbore.tap_face, testing_support::cylinder_face(body, 0.66));
  EXPECT_EQ(tapped.report_type_str, "Simple Hole (Thread Match: M6x1.0)");
}

}  // namespace
}  // namespace vantor
