#pragma once

#include <optional>

#include "host/api/cam/cam.h"
#include "host/api/core/application.h"
#include "host/api/core/matrix3d.h"
#include "host/api/core/user_interface.h"
#include "host/api/core/vector3d.h"

namespace vantor {

// What the hole commands need of the document in front. The setup's models are not part of
// it: callers read `setup->models()`.
struct CamContext {
  host::core::Ptr<host::core::Application> app;
  host::core::Ptr<host::core::UserInterface> ui;
  host::core::Ptr<host::core::Document> doc;
  host::core::Ptr<host::cam::CAM> cam;
  host::core::Ptr<host::cam::Setup> setup;
  // Z axis of the setup's work coordinate system, in model coordinates.
  host::core::Vector3D setup_z_axis;
  // Maps model coordinates to work coordinates.
  host::core::Matrix3D modelToWcsTransform;
};

// The first setup, in collection order, that is active; null when none is.
host::core::Ptr<host::cam::Setup> find_active_setup(const host::core::Ptr<host::cam::CAM>& cam_obj);

// The CAM context of the active document, or nothing after telling the user what is missing
// (no document, no CAM product, no active setup, no models). Failing host calls propagate to
// the caller's catch-all.
std::optional<CamContext> _helper_get_cam_context(
    const host::core::Ptr<host::core::Application>& app);

// The same context without telling anyone what is missing: for a caller that merely asks after
// a command has already shown the person why there is none.
std::optional<CamContext> quiet_cam_context(const host::core::Ptr<host::core::Application>& app);

}  // namespace vantor
