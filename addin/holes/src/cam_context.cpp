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

}  // namespace

std::optional<CamContext> _helper_get_cam_context(const Ptr<host::core::Application>& app) {
  if (!app) {
    throw std::invalid_argument("No host application to read the CAM setup from");
  }
  const Ptr<host::core::UserInterface> ui = app->userInterface();

  const Ptr<host::core::Document> doc = app->activeDocument();
  if (!doc) {
    tell(ui, "Please open a model file.");
    return std::nullopt;
  }

  const Ptr<host::core::Products> products = doc->products();
  const Ptr<host::cam::CAM> cam =
      products ? host::cam::CAM::cast(products->itemByProductType("CAMProductType")) : nullptr;
  if (!cam) {
    tell(ui, "CAM Product not accessible.");
    return std::nullopt;
  }

  const Ptr<host::cam::Setup> setup = find_active_setup(cam);
  if (!setup) {
    tell(ui, "Please activate a CAM Setup.");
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
    tell(ui, "No models found in the active setup.");
    return std::nullopt;
  }

  return CamContext{app, ui, doc, cam, setup, zAxis, modelToWcsTransform};
}

}  // namespace vantor
