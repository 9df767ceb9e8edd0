#include "host/api/core/toolbars.h"

#include <algorithm>

#include "host/api/core/host_call.h"
#include "host/api/core/host_error.h"

namespace host::core {

namespace {

template <class T>
Ptr<T> findById(const std::vector<Ptr<T>>& items, const std::string& id) {
  const auto found = std::find_if(items.begin(), items.end(),
                                  [&](const Ptr<T>& item) { return item->id() == id; });
  return found == items.end() ? nullptr : *found;
}

template <class T>
Ptr<T> itemAt(const std::vector<Ptr<T>>& items, std::size_t index) {
  return index < items.size() ? items[index] : nullptr;
}

template <class T>
bool removeItem(std::vector<Ptr<T>>& items, const T* target) {
  const auto found = std::find_if(items.begin(), items.end(),
                                  [&](const Ptr<T>& item) { return item.get() == target; });
  if (found == items.end()) {
    return false;
  }
  items.erase(found);
  return true;
}

}  // namespace

ToolbarControl::ToolbarControl(Ptr<CommandDefinition> definition,
                               const std::weak_ptr<ToolbarControls>& owner)
    : definition_(std::move(definition)), owner_(owner) {}
ToolbarControl::~ToolbarControl() = default;
std::string ToolbarControl::objectType() const {
  return "adsk::core::CommandControl";
}
const std::string& ToolbarControl::id() const {
  return definition_->id();
}

void ToolbarControl::isVisible(bool value) {
  hostCall("ToolbarControl.isVisible");
  visible_ = value;
}

bool ToolbarControl::deleteMe() {
  hostCall("ToolbarControl.deleteMe");
  auto owner = owner_.lock();
  return owner && owner->remove(this);
}

ToolbarControls::ToolbarControls() = default;
ToolbarControls::~ToolbarControls() = default;

Ptr<ToolbarControl> ToolbarControls::itemById(const std::string& id) const {
  hostCall("ToolbarControls.itemById");
  return findById(controls_, id);
}

Ptr<ToolbarControl> ToolbarControls::addCommand(const Ptr<CommandDefinition>& definition) {
  hostCall("ToolbarControls.addCommand");
  if (!definition) {
    throw HostError("No command definition given.", "ToolbarControls.addCommand");
  }
  auto control = std::make_shared<ToolbarControl>(definition, weak_from_this());
  controls_.push_back(control);
  return control;
}

Ptr<ToolbarControl> ToolbarControls::item(std::size_t index) const {
  return itemAt(controls_, index);
}

bool ToolbarControls::remove(const ToolbarControl* control) {
  return removeItem(controls_, control);
}

ToolbarPanel::ToolbarPanel(std::string id, std::string name,
                           const std::weak_ptr<ToolbarPanels>& owner)
    : id_(std::move(id)),
      name_(std::move(name)),
      owner_(owner),
      controls_(std::make_shared<ToolbarControls>()) {}
ToolbarPanel::~ToolbarPanel() = default;
std::string ToolbarPanel::objectType() const {
  return "adsk::core::ToolbarPanel";
}

bool ToolbarPanel::deleteMe() {
  hostCall("ToolbarPanel.deleteMe");
  auto owner = owner_.lock();
  return owner && owner->remove(this);
}

ToolbarPanels::ToolbarPanels() = default;
ToolbarPanels::~ToolbarPanels() = default;

Ptr<ToolbarPanel> ToolbarPanels::itemById(const std::string& id) const {
  hostCall("ToolbarPanels.itemById");
  return findById(panels_, id);
}

Ptr<ToolbarPanel> ToolbarPanels::add(const std::string& id, const std::string& name) {
  hostCall("ToolbarPanels.add");
  if (findById(panels_, id)) {
    throw HostError("A toolbar panel with the id '" + id + "' already exists.",
                    "ToolbarPanels.add");
  }
  auto panel = std::make_shared<ToolbarPanel>(id, name, weak_from_this());
  panels_.push_back(panel);
  return panel;
}

Ptr<ToolbarPanel> ToolbarPanels::item(std::size_t index) const {
  return itemAt(panels_, index);
}

bool ToolbarPanels::remove(const ToolbarPanel* panel) {
  return removeItem(panels_, panel);
}

ToolbarTab::ToolbarTab(std::string id, std::string name)
    : id_(std::move(id)), name_(std::move(name)), panels_(std::make_shared<ToolbarPanels>()) {}
ToolbarTab::~ToolbarTab() = default;
std::string ToolbarTab::objectType() const {
  return "adsk::core::ToolbarTab";
}

ToolbarTabs::~ToolbarTabs() = default;

Ptr<ToolbarTab> ToolbarTabs::itemById(const std::string& id) const {
  hostCall("ToolbarTabs.itemById");
  return findById(tabs_, id);
}

Ptr<ToolbarTab> ToolbarTabs::item(std::size_t index) const {
  return itemAt(tabs_, index);
}

Ptr<ToolbarTab> ToolbarTabs::add(const std::string& id, const std::string& name) {
  auto tab = std::make_shared<ToolbarTab>(id, name);
  tabs_.push_back(tab);
  return tab;
}

Workspace::Workspace(std::string id, std::string name)
    : id_(std::move(id)),
      name_(std::move(name)),
      tabs_(std::make_shared<ToolbarTabs>()),
      panels_(std::make_shared<ToolbarPanels>()) {}
Workspace::~Workspace() = default;
std::string Workspace::objectType() const {
  return "adsk::core::Workspace";
}

Workspaces::~Workspaces() = default;

Ptr<Workspace> Workspaces::itemById(const std::string& id) const {
  hostCall("Workspaces.itemById");
  return findById(workspaces_, id);
}

Ptr<Workspace> Workspaces::item(std::size_t index) const {
  return itemAt(workspaces_, index);
}

Ptr<Workspace> Workspaces::add(const std::string& id, const std::string& name) {
  auto workspace = std::make_shared<Workspace>(id, name);
  workspaces_.push_back(workspace);
  return workspace;
}

}  // namespace host::core
