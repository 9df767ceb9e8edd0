#pragma once

#include <string>
#include <vector>

#include "host/api/adsk.h"

namespace host::cam {
struct SetupRecord;
class ModelOperations;
}  // namespace host::cam

namespace host::sim {

class SimCam;

// A setup of the simulated CAM product. The test (or the CLI) arranges it as a person would in
// the host: which models it machines, where its work coordinate system (WCS) sits, whether it
// is the active one.
class SimSetup : public cam::Setup {
 public:
  SimSetup(std::string name, std::vector<core::Ptr<core::Base>> models);
  ~SimSetup() override;

  std::string name() const override;
  bool isActive() const override;
  core::Matrix3D workCoordinateSystem() const override;
  core::ObjectCollection models() const override;
  core::Ptr<cam::Operations> operations() const override;

  // Driver side: none of these pass through the host-call guard.
  void isActive(bool value) { active_ = value; }
  // Places the WCS: origin and axes in model coordinates (cm). The axes are normalised and Y is
  // Z x X. Throws std::invalid_argument for a zero axis or axes that are not perpendicular.
  void setWorkCoordinateSystem(const core::Point3D& origin, const core::Vector3D& xAxis,
                               const core::Vector3D& zAxis);
  void setModels(std::vector<core::Ptr<core::Base>> models) { models_ = std::move(models); }
  const std::vector<core::Ptr<core::Base>>& modelList() const { return models_; }
  // The setup's operations and folders, as the host keeps them.
  const core::Ptr<cam::ModelOperations>& operationList() const { return operations_; }

 private:
  std::string name_;
  std::vector<core::Ptr<core::Base>> models_;
  core::Matrix3D wcs_;
  bool active_ = false;
  // Name and WCS as the setup's operations see them (toolpaths are computed in the WCS).
  std::shared_ptr<cam::SetupRecord> record_;
  core::Ptr<cam::ModelOperations> operations_;
};

// The CAM product ("CAMProductType") of a simulated document.
class SimCam : public cam::CAM {
 public:
  ~SimCam() override;
  cam::Setups setups() const override;
  core::Ptr<cam::GenerateToolpathFuture> generateToolpath(
      const core::ObjectCollection& operations) override;

  // Driver side. The first setup added is the active one; later ones start inactive.
  core::Ptr<SimSetup> addSetup(const std::string& name, std::vector<core::Ptr<core::Base>> models);
  // Makes `setup` the only active setup.
  void activate(const core::Ptr<SimSetup>& setup);
  const std::vector<core::Ptr<SimSetup>>& setupList() const { return setups_; }

 private:
  std::vector<core::Ptr<SimSetup>> setups_;
};

// A document open in the simulated host, with or without a CAM product.
class SimDocument : public core::Document {
 public:
  SimDocument(std::string name, std::vector<core::Ptr<core::Base>> models, bool withCam);
  ~SimDocument() override;

  std::string name() const override;
  core::Ptr<core::Products> products() const override;

  // Driver side.
  // The models of the design (bodies and occurrences), as opened.
  const std::vector<core::Ptr<core::Base>>& designModels() const { return models_; }
  // The CAM product, or null when the document has none.
  core::Ptr<SimCam> cam() const { return cam_; }
  // Adds a setup to the CAM product (see SimCam::addSetup); throws std::logic_error when the
  // document has no CAM product.
  core::Ptr<SimSetup> addSetup(const std::string& name, std::vector<core::Ptr<core::Base>> models);

 private:
  std::string name_;
  std::vector<core::Ptr<core::Base>> models_;
  core::Ptr<SimCam> cam_;
  core::Ptr<core::Products> products_;
};

}  // namespace host::sim
