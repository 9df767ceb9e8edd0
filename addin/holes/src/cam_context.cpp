#include "vantor/holes/cam_context.h"

#include <stdexcept>
#include <string>

namespace vantor {

using host::core::Ptr;

Ptr<host::cam::Setup> find_active_setup(const Ptr<host::cam::CAM>& cam_obj) {
  for (const Ptr<host::cam::Setup>& setup : cam_obj->setups()) {
    if (setup->isActive()) {
      return setup;
    }
  }
  return nullptr;
}

namespace {

// Tells the person why there is no context. A host without a user interface cannot, which
// ends the caller's work in its catch-all like any other failing host call.
void tell(const Ptr<host::core::UserInterface>& ui, const std::string& text) {
  if (!ui) {
    throw std::runtime_error("No user interface to show the message \"" + text + "\" on.");
  }
  ui->messageBox(text);
}

// The context, or nothing with `missing` set to the message that says what is missing.
std::optional<CamContext> context_of(const Ptr<host::core::Application>& app,
                                     const Ptr<host::core::UserInterface>& ui,
                                     std::string& missing) {
  const Ptr<host::core::Document> doc = app->activeDocument();
  if (!doc) {
    missing = "Please open a model file.";
    return std::nullopt;
  }

  const Ptr<host::core::Products> products = doc->products();
  const Ptr<host::cam::CAM> cam =
      products ? host::cam::CAM::cast(products->itemByProductType("CAMProductType")) : nullptr;
  if (!cam) {
    missing = "CAM Product not accessible.";
    return std::nullopt;
  }

  const Ptr<host::cam::Setup> setup = find_active_setup(cam);
  if (!setup) {
    missing = "Please activate a CAM Setup.";
    return std::nullopt;
  }

  host::core::Point3D origin;
  host::core::Vector3D xAxis;
  host::core::Vector3D yAxis;
  host::core::Vector3D zAxis;
  setup->workCoordinateSystem().getAsCoordinateSystem(origin, xAxis, yAxis, zAxis);

  // The WCS matrix takes work coordinates into the model; the analysis needs the way back.
  host::core::Matrix3D wcsMatrix = host::core::Matrix3D::create();
  wcsMatrix.setWithCoordinateSystem(origin, xAxis, yAxis, zAxis);
  host::core::Matrix3D modelToWcsTransform = wcsMatrix.copy();
  modelToWcsTransform.invert();

  if (setup->models().count() == 0) {
    missing = "No models found in the active setup.";
    return std::nullopt;
  }

  return CamContext{app, ui, doc, cam, setup, zAxis, modelToWcsTransform};
}

void require_application(const Ptr<host::core::Application>& app) {
  if (!app) {
    throw std::invalid_argument("No host application to read the CAM setup from");
  }
}

}  // namespace

std::optional<CamContext> _helper_get_cam_context(const Ptr<host::core::Application>& app) {
  require_application(app);
  const Ptr<host::core::UserInterface> ui = app->userInterface();
  std::string missing;
  auto context = context_of(app, ui, missing);
  if (!context) {
    tell(ui, missing);
  }
  return context;
}

std::optional<CamContext> quiet_cam_context(const Ptr<host::core::Application>& app) {
  require_application(app);
  std::string missing;
  return context_of(app, app->userInterface(), missing);
}

}  // namespace vantor
