/*
 * Describes where buttons appear, as a tree of strong handles. Workspaces hold Workspace objects,
 * each with tabs and panels of its own; a tab holds panels, a panel holds controls, and each
 * control points at a CommandDefinition. Panels and controls keep a weak link to the collection
 * that owns them, and their deleteMe reaches the collection's private remove through friendship.
 * Tabs and workspaces are added only on the host side and have no deleteMe.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/api/core/base.h"
#include "host/api/core/commands.h"

namespace host::core {

class ToolbarControls;

// A control in a toolbar panel; a command control shows a command definition's button.
class ToolbarControl : public Base {
 public:
  // The definition is held strongly, so a control keeps its CommandDefinition object alive. Its
  // isValid flag, not its lifetime, is what tells whether it is still registered.
  ToolbarControl(Ptr<CommandDefinition> definition, const std::weak_ptr<ToolbarControls>& owner);
  ~ToolbarControl() override;
  std::string objectType() const override;

  // The id of the control equals the id of its command definition.
  const std::string& id() const;
  Ptr<CommandDefinition> commandDefinition() const { return definition_; }
  bool isVisible() const { return visible_; }
  void isVisible(bool value);
  bool deleteMe();

 private:
  Ptr<CommandDefinition> definition_;
  std::weak_ptr<ToolbarControls> owner_;
  bool visible_ = true;
};

// Derives from enable_shared_from_this so that it can pass a weak handle to itself as each new
// control's owner.
class ToolbarControls : public std::enable_shared_from_this<ToolbarControls> {
 public:
  ToolbarControls();
  ~ToolbarControls();
  Ptr<ToolbarControl> itemById(const std::string& id) const;
  Ptr<ToolbarControl> addCommand(const Ptr<CommandDefinition>& definition);
  std::size_t count() const { return controls_.size(); }
  Ptr<ToolbarControl> item(std::size_t index) const;

 private:
  friend class ToolbarControl;
  // Finds the entry by object address; the bool reports whether it was found.
  bool remove(const ToolbarControl* control);
  std::vector<Ptr<ToolbarControl>> controls_;
};

class ToolbarPanels;

// Owns its controls collection, so deleting a panel from its list lets its controls go too, unless
// other handles remain.
class ToolbarPanel : public Base {
 public:
  ToolbarPanel(std::string id, std::string name, const std::weak_ptr<ToolbarPanels>& owner);
  ~ToolbarPanel() override;
  std::string objectType() const override;

  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  Ptr<ToolbarControls> controls() const { return controls_; }
  bool deleteMe();

 private:
  std::string id_;
  std::string name_;
  std::weak_ptr<ToolbarPanels> owner_;
  Ptr<ToolbarControls> controls_;
};

class ToolbarPanels : public std::enable_shared_from_this<ToolbarPanels> {
 public:
  ToolbarPanels();
  ~ToolbarPanels();
  Ptr<ToolbarPanel> itemById(const std::string& id) const;
  // Fails with HostError when the id is taken.
  Ptr<ToolbarPanel> add(const std::string& id, const std::string& name);
  std::size_t count() const { return panels_.size(); }
  Ptr<ToolbarPanel> item(std::size_t index) const;

 private:
  friend class ToolbarPanel;
  // Reached only from ToolbarPanel through friendship; matching is by address.
  bool remove(const ToolbarPanel* panel);
  std::vector<Ptr<ToolbarPanel>> panels_;
};

class ToolbarTab : public Base {
 public:
  ToolbarTab(std::string id, std::string name);
  ~ToolbarTab() override;
  std::string objectType() const override;
  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  Ptr<ToolbarPanels> toolbarPanels() const { return panels_; }

 private:
  std::string id_;
  std::string name_;
  Ptr<ToolbarPanels> panels_;
};

// Holds tabs with no back-link to the list, which is why a tab cannot remove itself.
class ToolbarTabs {
 public:
  ~ToolbarTabs();
  Ptr<ToolbarTab> itemById(const std::string& id) const;
  std::size_t count() const { return tabs_.size(); }
  Ptr<ToolbarTab> item(std::size_t index) const;
  // Host side.
  Ptr<ToolbarTab> add(const std::string& id, const std::string& name);

 private:
  std::vector<Ptr<ToolbarTab>> tabs_;
};

class Workspace : public Base {
 public:
  Workspace(std::string id, std::string name);
  ~Workspace() override;
  std::string objectType() const override;
  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  Ptr<ToolbarTabs> toolbarTabs() const { return tabs_; }
  // Panels that belong to the workspace itself rather than to one of its tabs.
  Ptr<ToolbarPanels> toolbarPanels() const { return panels_; }

 private:
  std::string id_;
  std::string name_;
  Ptr<ToolbarTabs> tabs_;
  Ptr<ToolbarPanels> panels_;
};

// Top of the tree; add is meant for the host side only, like ToolbarTabs::add.
class Workspaces {
 public:
  ~Workspaces();
  Ptr<Workspace> itemById(const std::string& id) const;
  std::size_t count() const { return workspaces_.size(); }
  Ptr<Workspace> item(std::size_t index) const;
  // Host side.
  Ptr<Workspace> add(const std::string& id, const std::string& name);

 private:
  std::vector<Ptr<Workspace>> workspaces_;
};

}  // namespace host::core
