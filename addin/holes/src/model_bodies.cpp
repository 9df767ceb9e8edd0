/*
 * Turns a setup's model collection into a flat list of solid bodies. Bodies are taken directly,
 * and each occurrence is expanded through its root-context proxy; models of any other kind add
 * nothing.
 */
#include "model_bodies.h"

#include "host/api/core/matrix3d.h"

namespace vantor::holes_detail {

using host::core::Ptr;

std::vector<Ptr<host::fusion::BRepBody>> collect_model_bodies(
    const host::core::ObjectCollection& models) {
  std::vector<Ptr<host::fusion::BRepBody>> bodies;
  for (const Ptr<host::core::Base>& model : models) {
    if (const auto body = host::fusion::BRepBody::cast(model)) {
      bodies.push_back(body);
      continue;
    }
    if (const auto occurrence = host::fusion::Occurrence::cast(model)) {
      // The proxy in the root context carries the bodies where the assembly places them.
      const Ptr<host::fusion::Occurrence> proxy =
          occurrence->createForAssemblyContext(host::core::Matrix3D::create());
      // An occurrence whose proxy cannot be made contributes no bodies rather than failing.
      if (proxy) {
        for (const Ptr<host::fusion::BRepBody>& proxy_body : proxy->bRepBodies()) {
          bodies.push_back(proxy_body);
        }
      }
    }
  }
  return bodies;
}

}  // namespace vantor::holes_detail
