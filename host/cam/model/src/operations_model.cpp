/*
 * Keeps the host's in-memory model of CAM operations: inputs that gather a strategy, tool, name
 * and parameter store, the operations and folders built from them, and ordered lists that hold
 * both. createInput makes an input over a strategy's catalogue, and add turns it into a new
 * operation or folder with its own copy of the input's store and the list's setup record. Each
 * added item keeps a weak link back to its list so that deleteMe can take it out again. Folders
 * own a nested list, and allOperations flattens that nesting. Every public accessor first reports
 * its API name through hostCall.
 */
#include "host/cam/operations_model.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "host/api/core/host_call.h"
#include "host/api/core/host_error.h"
#include "host/cam/cam_runtime.h"

namespace host::cam {

// ---- Operation inputs ----------------------------------------------------------------------

ModelOperationInput::ModelOperationInput(std::string strategy, Catalogue catalogue)
    : strategy_(std::move(strategy)), store_(ParameterStore::create(std::move(catalogue))) {}

std::string ModelOperationInput::strategy() const {
  // Getter and setter report the same API name, so a property is traced under one name whichever
  // way it is used.
  core::hostCall("OperationInput.strategy");
  return strategy_;
}

core::Ptr<Tool> ModelOperationInput::tool() const {
  core::hostCall("OperationInput.tool");
  return tool_;
}

void ModelOperationInput::tool(const core::Ptr<Tool>& newTool) {
  core::hostCall("OperationInput.tool");
  tool_ = newTool;
}

std::string ModelOperationInput::displayName() const {
  core::hostCall("OperationInput.displayName");
  return displayName_;
}

void ModelOperationInput::displayName(const std::string& newName) {
  core::hostCall("OperationInput.displayName");
  displayName_ = newName;
}

core::Ptr<CAMParameters> ModelOperationInput::parameters() const {
  core::hostCall("OperationInput.parameters");
  // Each call wraps the same store in a new view, so edits through any view land in this input's
  // store. add later copies that store, so edits made after add do not reach the added item.
  return makeParameters(store_);
}

// ---- Operations ----------------------------------------------------------------------------

ModelOperation::ModelOperation(std::string name, std::string strategy, core::Ptr<Tool> tool,
                               std::shared_ptr<ParameterStore> store,
                               std::shared_ptr<SetupRecord> setup)
    : name_(std::move(name)),
      strategy_(std::move(strategy)),
      tool_(std::move(tool)),
      store_(std::move(store)),
      setup_(std::move(setup)) {}

std::string ModelOperation::name() const {
  core::hostCall("Operation.name");
  return name_;
}

void ModelOperation::name(const std::string& newName) {
  core::hostCall("Operation.name");
  name_ = newName;
}

std::string ModelOperation::strategy() const {
  core::hostCall("Operation.strategy");
  return strategy_;
}

core::Ptr<CAMParameters> ModelOperation::parameters() const {
  core::hostCall("Operation.parameters");
  return makeParameters(store_);
}

core::Ptr<Tool> ModelOperation::tool() const {
  core::hostCall("Operation.tool");
  return tool_;
}

bool ModelOperation::hasToolpath() const {
  core::hostCall("Operation.hasToolpath");
  // Only Valid counts as having a toolpath; both Generating and Error report false.
  return generation_.status == GenerationState::Status::Valid;
}

std::string ModelOperation::generationError() const {
  core::hostCall("Operation.generationError");
  return generation_.error;
}

bool ModelOperation::deleteMe() {
  core::hostCall("Operation.deleteMe");
  // The list is locked into a local before the link is cleared, so it stays alive through remove.
  // The link is cleared even when the list is already gone, so a second deleteMe returns false.
  const auto list = list_.lock();
  list_.reset();
  return list && list->remove(this);
}

void ModelOperation::generationStarted() {
  // Clears the previous error and toolpath so a stale result is not reported while generation
  // runs.
  generation_ = {GenerationState::Status::Generating, {}, nullptr};
}

void ModelOperation::generationFinished(const ToolpathResult& result) {
  // The status follows result.valid, while the error text and toolpath are stored as given in both
  // cases.
  generation_ = {result.valid ? GenerationState::Status::Valid : GenerationState::Status::Error,
                 result.error, result.toolpath};
}

// ---- Folders -------------------------------------------------------------------------------

ModelFolder::ModelFolder(std::string name, std::shared_ptr<ParameterStore> store,
                         std::shared_ptr<SetupRecord> setup)
    : name_(std::move(name)),
      store_(std::move(store)),
      operations_(std::make_shared<ModelOperations>(std::move(setup))) {}

std::string ModelFolder::name() const {
  core::hostCall("CAMFolder.name");
  return name_;
}

void ModelFolder::name(const std::string& newName) {
  core::hostCall("CAMFolder.name");
  name_ = newName;
}

std::string ModelFolder::strategy() const {
  core::hostCall("CAMFolder.strategy");
  // Fixed to "folder", the same strategy text that add and defaultName use to recognise folders.
  return "folder";
}

core::Ptr<CAMParameters> ModelFolder::parameters() const {
  core::hostCall("CAMFolder.parameters");
  return makeParameters(store_);
}

core::Ptr<Operations> ModelFolder::operations() const {
  core::hostCall("CAMFolder.operations");
  return operations_;
}

bool ModelFolder::deleteMe() {
  core::hostCall("CAMFolder.deleteMe");
  const auto list = list_.lock();
  list_.reset();
  return list && list->remove(this);
}

// ---- Operation lists -----------------------------------------------------------------------

ModelOperations::ModelOperations(std::shared_ptr<SetupRecord> setup) : setup_(std::move(setup)) {}

std::size_t ModelOperations::count() const {
  core::hostCall("Operations.count");
  return items_.size();
}

core::Ptr<OperationBase> ModelOperations::item(std::size_t index) const {
  core::hostCall("Operations.item");
  // An out-of-range index yields null instead of throwing.
  return index < items_.size() ? items_[index] : nullptr;
}

core::Ptr<OperationInput> ModelOperations::createInput(const std::string& strategy) {
  core::hostCall("Operations.createInput");
  // A strategy without a catalogue has no input, so the call throws before anything is made.
  auto catalogue = sharedCatalogueFor(strategy);
  if (!catalogue) {
    throw core::HostError("The host has no operation strategy '" + strategy + "'.",
                          "Operations.createInput");
  }
  return std::make_shared<ModelOperationInput>(strategy, std::move(catalogue));
}

// "Drill1", "Drill2", ...: the host's name for an operation added without a name.
std::string ModelOperations::defaultName(const std::string& strategy) const {
  // Only the first character is upper-cased and only items directly in this list are counted, not
  // those inside folders. For example, with two drill operations present, "drill" gives "Drill3".
  std::string title = strategy;
  if (!title.empty()) {
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
  }
  std::size_t same = 0;
  for (const auto& item : items_) {
    if (const auto op = std::dynamic_pointer_cast<ModelOperation>(item)) {
      same += op->strategyName() == strategy ? 1 : 0;
    } else if (strategy == "folder" && std::dynamic_pointer_cast<ModelFolder>(item)) {
      ++same;
    }
  }
  return title + std::to_string(same + 1);
}

core::Ptr<OperationBase> ModelOperations::add(const core::Ptr<OperationInput>& input) {
  core::hostCall("Operations.add");
  if (!input) {
    throw core::HostError("No operation input was given.", "Operations.add");
  }
  const auto model = std::dynamic_pointer_cast<ModelOperationInput>(input);
  if (!model) {
    throw core::HostError("The operation input was not made by this host.", "Operations.add");
  }
  // Each pending refusal makes exactly one add return null and is used up by it. The check comes
  // after input validation, so a bad input still throws instead of using up a refusal.
  if (const auto runtime = CamRuntime::current(); runtime && runtime->refusedAdds > 0) {
    --runtime->refusedAdds;
    return nullptr;
  }
  // An empty display name falls back to the numbered default.
  const std::string name =
      model->nameText().empty() ? defaultName(model->strategyName()) : model->nameText();
  core::Ptr<OperationBase> added;
  if (model->strategyName() == "folder") {
    // The store is copied so the input can be reused without its later edits changing this folder.
    // weak_from_this gives a live link only while this list is owned by a shared_ptr.
    auto folder = std::make_shared<ModelFolder>(name, model->store()->copy(), setup_);
    folder->placedIn(weak_from_this());
    added = std::move(folder);
  } else {
    auto operation = std::make_shared<ModelOperation>(
        name, model->strategyName(), model->toolHandle(), model->store()->copy(), setup_);
    operation->placedIn(weak_from_this());
    added = std::move(operation);
  }
  items_.push_back(added);
  return added;
}

// Matches by object identity and removes only the first match. It returns false when the item is
// not in this list.
bool ModelOperations::remove(const OperationBase* item) {
  const auto found = std::find_if(items_.begin(), items_.end(),
                                  [item](const auto& each) { return each.get() == item; });
  if (found == items_.end()) {
    return false;
  }
  items_.erase(found);
  return true;
}

// Walks depth-first, putting each folder's operations where the folder stands and leaving the
// folders themselves out.
std::vector<core::Ptr<ModelOperation>> ModelOperations::allOperations() const {
  std::vector<core::Ptr<ModelOperation>> operations;
  for (const auto& item : items_) {
    if (auto op = std::dynamic_pointer_cast<ModelOperation>(item)) {
      operations.push_back(std::move(op));
    } else if (const auto folder = std::dynamic_pointer_cast<ModelFolder>(item)) {
      const auto inner = folder->operationList()->allOperations();
      operations.insert(operations.end(), inner.begin(), inner.end());
    }
  }
  return operations;
}

}  // namespace host::cam
