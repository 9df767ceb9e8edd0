#pragma once

#include <string>
#include <vector>

#include "host/api/core/base.h"
#include "host/api/core/collection.h"
#include "host/api/core/curves.h"
#include "host/api/core/matrix3d.h"
#include "host/api/core/point3d.h"
#include "host/api/core/surfaces.h"
#include "host/api/core/vector3d.h"

namespace host::fusion {

using core::Collection;
using core::Ptr;

class BRepBody;
class BRepFace;
class BRepEdge;

using BRepBodies = Collection<BRepBody>;
using BRepFaces = Collection<BRepFace>;
using BRepEdges = Collection<BRepEdge>;

// A solid body of the model. Faces come in a stable order.
class BRepBody : public core::Base {
 public:
  ~BRepBody() override;
  std::string objectType() const override;
  static Ptr<BRepBody> cast(const Ptr<core::Base>& object) {
    return core::castTo<BRepBody>(object);
  }

  virtual std::string name() const = 0;
  virtual BRepFaces faces() const = 0;
  virtual BRepEdges edges() const = 0;
  // The faces that a ray from `originPoint` along `rayDirection` meets within `maxDistance`
  // (cm, along the ray), nearest first; `hitPoints` gets where it meets each of them, in the
  // same order. A face met at several points comes once per point; a ray through an edge meets
  // both faces there. Throws HostError for a direction of zero length.
  virtual BRepFaces findBRepUsingRay(const core::Point3D& originPoint,
                                     const core::Vector3D& rayDirection,
                                     std::vector<core::Point3D>& hitPoints,
                                     double maxDistance) const = 0;
};

class BRepFace : public core::Base {
 public:
  ~BRepFace() override;
  std::string objectType() const override;
  static Ptr<BRepFace> cast(const Ptr<core::Base>& object) {
    return core::castTo<BRepFace>(object);
  }

  virtual Ptr<core::Surface> geometry() const = 0;
  virtual BRepEdges edges() const = 0;
  virtual Ptr<core::SurfaceEvaluator> evaluator() const = 0;
  virtual Ptr<BRepBody> body() const = 0;
  // A text that identifies the face, stable for the life of the document and unique per face.
  virtual std::string entityToken() const = 0;
};

class BRepEdge : public core::Base {
 public:
  ~BRepEdge() override;
  std::string objectType() const override;
  static Ptr<BRepEdge> cast(const Ptr<core::Base>& object) {
    return core::castTo<BRepEdge>(object);
  }

  virtual Ptr<core::Curve3D> geometry() const = 0;
  // The faces that share this edge, in a stable order.
  virtual BRepFaces faces() const = 0;
  // A point that lies on the edge (its parametric middle).
  virtual core::Point3D pointOnEdge() const = 0;
  virtual std::string entityToken() const = 0;
};

// A placed instance of a component in an assembly.
class Occurrence : public core::Base {
 public:
  ~Occurrence() override;
  std::string objectType() const override;
  static Ptr<Occurrence> cast(const Ptr<core::Base>& object) {
    return core::castTo<Occurrence>(object);
  }

  virtual std::string name() const = 0;
  // Placement of the component in the assembly.
  virtual core::Matrix3D transform() const = 0;
  // The component's own bodies, in component coordinates for a plain occurrence and placed by
  // the occurrence's transform for a proxy.
  virtual BRepBodies bRepBodies() const = 0;
  // A proxy of this occurrence in the given context whose bodies are placed in assembly space,
  // or null when the host cannot make one.
  virtual Ptr<Occurrence> createForAssemblyContext(const core::Matrix3D& context) const = 0;
};

}  // namespace host::fusion
