#pragma once

// The host's operations and folders: what `Setup::operations()` hands out.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/api/cam/operations.h"
#include "host/api/core/matrix3d.h"
#include "host/cam/parameter_store.h"
#include "host/cam/toolpath_engine.h"

namespace host::cam {

class ModelOperations;

// What the operations of a setup know of it; the setup keeps it up to date.
struct SetupRecord {
  std::string name;
  // Maps WCS coordinates into model coordinates (cm), as Setup::workCoordinateSystem.
  core::Matrix3D wcs;
};

class ModelOperationInput : public OperationInput {
 public:
  ModelOperationInput(std::string strategy, Catalogue catalogue);

  std::string strategy() const override;
  core::Ptr<Tool> tool() const override;
  void tool(const core::Ptr<Tool>& newTool) override;
  std::string displayName() const override;
  void displayName(const std::string& newName) override;
  core::Ptr<CAMParameters> parameters() const override;

  // Host side.
  const std::string& strategyName() const { return strategy_; }
  const core::Ptr<Tool>& toolHandle() const { return tool_; }
  const std::string& nameText() const { return displayName_; }
  const std::shared_ptr<ParameterStore>& store() const { return store_; }

 private:
  std::string strategy_;
  core::Ptr<Tool> tool_;
  std::string displayName_;
  std::shared_ptr<ParameterStore> store_;
};

// Where an operation stands with its toolpath.
struct GenerationState {
  enum class Status { NotGenerated, Generating, Valid, Error };
  Status status = Status::NotGenerated;
  std::string error;
  std::shared_ptr<const Toolpath> toolpath;
};

class ModelOperation : public Operation {
 public:
  ModelOperation(std::string name, std::string strategy, core::Ptr<Tool> tool,
                 std::shared_ptr<ParameterStore> store, std::shared_ptr<SetupRecord> setup);

  std::string name() const override;
  void name(const std::string& newName) override;
  std::string strategy() const override;
  core::Ptr<CAMParameters> parameters() const override;
  core::Ptr<Tool> tool() const override;
  bool hasToolpath() const override;
  std::string generationError() const override;
  bool deleteMe() override;

  // Host side (user-interface thread).
  const std::string& nameText() const { return name_; }
  const std::string& strategyName() const { return strategy_; }
  const core::Ptr<Tool>& toolHandle() const { return tool_; }
  const std::shared_ptr<ParameterStore>& store() const { return store_; }
  const std::shared_ptr<SetupRecord>& setup() const { return setup_; }
  const GenerationState& generation() const { return generation_; }
  void generationStarted();
  void generationFinished(const ToolpathResult& result);
  // The list it was added to.
  void placedIn(std::weak_ptr<ModelOperations> list) { list_ = std::move(list); }

 private:
  std::string name_;
  std::string strategy_;
  core::Ptr<Tool> tool_;
  std::shared_ptr<ParameterStore> store_;
  std::shared_ptr<SetupRecord> setup_;
  GenerationState generation_;
  std::weak_ptr<ModelOperations> list_;
};

class ModelFolder : public CAMFolder {
 public:
  ModelFolder(std::string name, std::shared_ptr<ParameterStore> store,
              std::shared_ptr<SetupRecord> setup);

  std::string name() const override;
  void name(const std::string& newName) override;
  std::string strategy() const override;
  core::Ptr<CAMParameters> parameters() const override;
  core::Ptr<Operations> operations() const override;
  bool deleteMe() override;

  // Host side.
  const std::string& nameText() const { return name_; }
  const std::shared_ptr<ParameterStore>& store() const { return store_; }
  const std::shared_ptr<ModelOperations>& operationList() const { return operations_; }
  // The list it was added to.
  void placedIn(std::weak_ptr<ModelOperations> list) { list_ = std::move(list); }

 private:
  std::string name_;
  std::shared_ptr<ParameterStore> store_;
  std::shared_ptr<ModelOperations> operations_;
  std::weak_ptr<ModelOperations> list_;
};

// The operations and folders of a setup or a folder, in order.
class ModelOperations : public Operations, public std::enable_shared_from_this<ModelOperations> {
 public:
  explicit ModelOperations(std::shared_ptr<SetupRecord> setup);

  std::size_t count() const override;
  core::Ptr<OperationBase> item(std::size_t index) const override;
  core::Ptr<OperationInput> createInput(const std::string& strategy) override;
  core::Ptr<OperationBase> add(const core::Ptr<OperationInput>& input) override;

  // Host side.
  const std::vector<core::Ptr<OperationBase>>& items() const { return items_; }
  const std::shared_ptr<SetupRecord>& setup() const { return setup_; }
  // Every operation below this list, folders opened, in the browser's order.
  std::vector<core::Ptr<ModelOperation>> allOperations() const;
  // Takes the item out of this list; false when it is not in it.
  bool remove(const OperationBase* item);

 private:
  std::string defaultName(const std::string& strategy) const;

  std::shared_ptr<SetupRecord> setup_;
  std::vector<core::Ptr<OperationBase>> items_;
};

}  // namespace host::cam
