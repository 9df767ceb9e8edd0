#include "host/sim/documents.h"
#include "host/api/core/host_call.h"
#include "host/cam/cam_runtime.h"
#include "host/cam/machining_engine.h"
#include "host/cam/toolpath_generation.h"
#include "model_top.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

namespace host::sim {

namespace {

// Axes typed by hand (0.7071 for a half square root) still count as perpendicular.
constexpr double kAxisTolerance = 1e-6;

// The design product every document has; the add-in never looks into it.
class SimDesign : public core::Product {
 public:
  ~SimDesign() override = default;
  std::string objectType() const override { return "adsk::fusion::Design"; }
  std::string productType() const override { return "DesignProductType"; }
};

class SimProducts : public core::Products {
 public:
  explicit SimProducts(std::vector<core::Ptr<core::Product>> products)
      : products_(std::move(products)) {}
  ~SimProducts() override = default;

  core::Ptr<core::Product> itemByProductType(const std::string& productType) const override {
    core::hostCall("Products.itemByProductType");
    for (const auto& product : products_) {
      if (product->productType() == productType) {
        return product;
      }
    }
    return nullptr;
  }
  std::size_t count() const override { return products_.size(); }
  core::Ptr<core::Product> item(std::size_t index) const override {
    return index < products_.size() ? products_[index] : nullptr;
  }

 private:
  std::vector<core::Ptr<core::Product>> products_;
};

core::Vector3D unitAxis(core::Vector3D axis, const char* which) {
  if (!axis.normalize()) {
    throw std::invalid_argument(std::string("The WCS ") + which + " axis is a zero vector.");
  }
  return axis;
}

// What the operations of `operation`'s setup that come before it cut.
std::vector<cam::toolpath::OpenedHole> holesOpenedBefore(
    const std::vector<core::Ptr<SimSetup>>& setups, const cam::ModelOperation& operation) {
  std::vector<cam::toolpath::OpenedHole> opened;
  for (const auto& setup : setups) {
    if (setup->operationList()->setup() != operation.setup()) {
      continue;
    }
    for (const auto& earlier : setup->operationList()->allOperations()) {
      if (earlier.get() == &operation) {
        break;
      }
      const auto holes = cam::holesOpenedBy(cam::snapshotOf(*earlier));
      opened.insert(opened.end(), holes.begin(), holes.end());
    }
  }
  return opened;
}

}  // namespace

SimSetup::SimSetup(std::string name, std::vector<core::Ptr<core::Base>> models)
    : name_(std::move(name)),
      models_(std::move(models)),
      record_(std::make_shared<cam::SetupRecord>(cam::SetupRecord{name_, wcs_})),
      operations_(std::make_shared<cam::ModelOperations>(record_)) {}
SimSetup::~SimSetup() = default;

std::string SimSetup::name() const {
  core::hostCall("Setup.name");
  return name_;
}

bool SimSetup::isActive() const {
  core::hostCall("Setup.isActive");
  return active_;
}

core::Matrix3D SimSetup::workCoordinateSystem() const {
  core::hostCall("Setup.workCoordinateSystem");
  return wcs_;
}

core::ObjectCollection SimSetup::models() const {
  core::hostCall("Setup.models");
  auto collection = core::ObjectCollection::create();
  for (const auto& model : models_) {
    collection.add(model);
  }
  return collection;
}

core::Ptr<cam::Operations> SimSetup::operations() const {
  core::hostCall("Setup.operations");
  return operations_;
}

void SimSetup::setWorkCoordinateSystem(const core::Point3D& origin, const core::Vector3D& xAxis,
                                       const core::Vector3D& zAxis) {
  const core::Vector3D x = unitAxis(xAxis, "X");
  const core::Vector3D z = unitAxis(zAxis, "Z");
  if (std::abs(x.dotProduct(z)) > kAxisTolerance) {
    throw std::invalid_argument("The WCS X and Z axes are not perpendicular.");
  }
  wcs_.setWithCoordinateSystem(origin, x, z.crossProduct(x), z);
  record_->wcs = wcs_;
}

SimCam::~SimCam() = default;

cam::Setups SimCam::setups() const {
  core::hostCall("CAM.setups");
  return cam::Setups(std::vector<core::Ptr<cam::Setup>>(setups_.begin(), setups_.end()));
}

core::Ptr<cam::GenerateToolpathFuture> SimCam::generateToolpath(
    const core::ObjectCollection& operations) {
  core::hostCall("CAM.generateToolpath");
  const auto runtime = cam::CamRuntime::current();
  if (!runtime) {
    throw core::HostError("The host is no longer running.", "CAM.generateToolpath");
  }
  // Everything the worker needs is read here, on the user-interface thread, as the host's own
  // reading: the worker then touches no host object.
  std::vector<core::Ptr<cam::ModelOperation>> toGenerate;
  std::vector<cam::OperationSnapshot> snapshots;
  runtime->asHost([&] {
    toGenerate = cam::operationsToGenerate(operations);
    std::map<const cam::SetupRecord*, PartInWcs> parts;
    for (const auto& operation : toGenerate) {
      snapshots.push_back(cam::snapshotOf(*operation));
      const cam::SetupRecord* record = operation->setup().get();
      if (!parts.count(record)) {
        for (const auto& setup : setups_) {
          if (setup->operationList()->setup().get() == record) {
            parts[record] = partInWcs(*setup);
          }
        }
      }
      snapshots.back().partTopMm = parts[record].top;
      snapshots.back().partHeights = parts[record].heights;
      if (snapshots.back().strategy == "bore") {
        snapshots.back().openedBefore = holesOpenedBefore(setups_, *operation);
      }
    }
  });
  return runtime->generator().start(std::move(toGenerate), std::move(snapshots));
}

core::Ptr<SimSetup> SimCam::addSetup(const std::string& name,
                                     std::vector<core::Ptr<core::Base>> models) {
  auto setup = std::make_shared<SimSetup>(name, std::move(models));
  setup->isActive(setups_.empty());
  setups_.push_back(setup);
  return setup;
}

void SimCam::activate(const core::Ptr<SimSetup>& setup) {
  for (const auto& each : setups_) {
    each->isActive(each == setup);
  }
}

SimDocument::SimDocument(std::string name, std::vector<core::Ptr<core::Base>> models, bool withCam)
    : name_(std::move(name)), models_(std::move(models)) {
  std::vector<core::Ptr<core::Product>> products{std::make_shared<SimDesign>()};
  if (withCam) {
    cam_ = std::make_shared<SimCam>();
    products.push_back(cam_);
  }
  products_ = std::make_shared<SimProducts>(std::move(products));
}

SimDocument::~SimDocument() = default;

std::string SimDocument::name() const {
  core::hostCall("Document.name");
  return name_;
}

core::Ptr<core::Products> SimDocument::products() const {
  core::hostCall("Document.products");
  return products_;
}

core::Ptr<SimSetup> SimDocument::addSetup(const std::string& name,
                                          std::vector<core::Ptr<core::Base>> models) {
  if (!cam_) {
    throw std::logic_error("The document '" + name_ + "' has no CAM product to add a setup to.");
  }
  return cam_->addSetup(name, std::move(models));
}

}  // namespace host::sim
