#include "vantor/holes/cam_context.h"

#include <stdexcept>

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

std::optional<CamContext> _helper_get_cam_context(const Ptr<host::core::Application>& app) {
  if (!app) {
    throw std::invalid_argument("No host application to read the CAM setup from");
  }
  const Ptr<host::core::UserInterface> ui = app->userInterface();

  const Ptr<host::core::Document> doc = app->activeDocument();
  if (!doc) {
    ui->messageBox("Please open a model file.");
    return std::nullopt;
  }

  const Ptr<host::core::Products> products = doc->products();
  const Ptr<host::cam::CAM> cam =
      products ? host::cam::CAM::cast(products->itemByProductType("CAMProductType")) : nullptr;
  if (!cam) {
    ui->messageBox("CAM Product not accessible.");
    return std::nullopt;
  }

  const Ptr<host::cam::Setup> setup = find_active_setup(cam);
  if (!setup) {
    ui->messageBox("Please activate a CAM Setup.");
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
    ui->messageBox("No models found in the active setup.");
    return std::nullopt;
  }

  return CamContext{app, ui, doc, cam, setup, zAxis, modelToWcsTransform};
}

}  // namespace vantor
