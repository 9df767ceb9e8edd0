#pragma once

#include <optional>
#include <string>

#include "host/api/core/base.h"
#include "host/api/core/commands.h"
#include "host/api/core/toolbars.h"

namespace host::core {

enum class MessageBoxButtonTypes {
  OKButtonType,
  OKCancelButtonType,
  RetryCancelButtonType,
  YesNoButtonType,
  YesNoCancelButtonType,
};

enum class MessageBoxIconTypes {
  NoIconIconType,
  QuestionIconType,
  InformationIconType,
  WarningIconType,
  CriticalIconType,
};

enum class DialogResults { DialogError, DialogOK, DialogCancel, DialogYes, DialogNo };

class ProgressDialog : public Base {
 public:
  ~ProgressDialog() override;
  std::string objectType() const override;

  virtual bool show(const std::string& title, const std::string& message, int minimumValue,
                    int maximumValue, int delay = 0) = 0;
  virtual int progressValue() const = 0;
  virtual void progressValue(int value) = 0;
  // True once the person pressed the dialog's Cancel button.
  virtual bool wasCancelled() const = 0;
  virtual bool isShowing() const = 0;
  virtual bool hide() = 0;
};

class UserInterface : public Base {
 public:
  ~UserInterface() override;
  std::string objectType() const override;

  // A modal message box; without a title the host's default title is used.
  DialogResults messageBox(const std::string& text) {
    return showMessageBox(text, std::nullopt, MessageBoxButtonTypes::OKButtonType,
                          MessageBoxIconTypes::NoIconIconType);
  }
  DialogResults messageBox(const std::string& text, const std::string& title) {
    return showMessageBox(text, title, MessageBoxButtonTypes::OKButtonType,
                          MessageBoxIconTypes::NoIconIconType);
  }
  DialogResults messageBox(const std::string& text, const std::string& title,
                           MessageBoxButtonTypes buttons,
                           MessageBoxIconTypes icon = MessageBoxIconTypes::NoIconIconType) {
    return showMessageBox(text, title, buttons, icon);
  }

  virtual Ptr<ProgressDialog> createProgressDialog() = 0;
  virtual Ptr<CommandDefinitions> commandDefinitions() = 0;
  virtual Ptr<Workspaces> workspaces() = 0;

 protected:
  virtual DialogResults showMessageBox(const std::string& text,
                                       const std::optional<std::string>& title,
                                       MessageBoxButtonTypes buttons, MessageBoxIconTypes icon) = 0;
};

}  // namespace host::core
