#pragma once

#include <string>

#include "host/api/cam/operations.h"
#include "host/api/cam/parameters.h"
#include "host/api/cam/tools.h"
#include "host/api/core/application.h"
#include "host/api/core/base.h"
#include "host/api/core/collection.h"
#include "host/api/core/matrix3d.h"
#include "host/api/core/values.h"

namespace host::cam {

using core::Collection;
using core::Ptr;

// A machining setup: which models it machines and where its work coordinate system sits.
class Setup : public core::Base {
 public:
  ~Setup() override;
  std::string objectType() const override;
  static Ptr<Setup> cast(const Ptr<core::Base>& object) { return core::castTo<Setup>(object); }

  virtual std::string name() const = 0;
  virtual bool isActive() const = 0;
  // The WCS as a matrix that maps WCS coordinates into model coordinates; read its origin and
  // axes with `getAsCoordinateSystem`.
  virtual core::Matrix3D workCoordinateSystem() const = 0;
  // The setup's models: bodies (fusion::BRepBody) and occurrences (fusion::Occurrence).
  virtual core::ObjectCollection models() const = 0;
  // The setup's operations and folders, in the host's order.
  virtual Ptr<Operations> operations() const = 0;
};

using Setups = Collection<Setup>;

// The CAM product of a document ("CAMProductType").
class CAM : public core::Product {
 public:
  ~CAM() override;
  std::string objectType() const override;
  std::string productType() const override;
  static Ptr<CAM> cast(const Ptr<core::Base>& object) { return core::castTo<CAM>(object); }

  virtual Setups setups() const = 0;
  // Starts generating the toolpaths of the given operations (and of the operations inside
  // given folders or setups) and returns at once; the handle tells when it is done. Throws
  // HostError when the collection holds something that is not an operation, folder or setup.
  virtual Ptr<GenerateToolpathFuture> generateToolpath(
      const core::ObjectCollection& operations) = 0;
};

// Entry to the host's CAM services (tool libraries).
class CAMManager : public core::Base {
 public:
  // The running host's manager, or null when no host is running.
  static Ptr<CAMManager> get();
  ~CAMManager() override;
  std::string objectType() const override;

  virtual Ptr<CAMLibraryManager> libraryManager() const = 0;
};

}  // namespace host::cam
