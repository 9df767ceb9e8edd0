#include <exception>
#include <stdexcept>
#include <string_view>

#include "vantor/failure_text.h"
#include "vantor/operations/operations.h"

namespace vantor {

namespace {

// The name a folder is searched for and created under: ":" becomes "-", and "(", ")" and "°"
// are dropped; nothing else changes.
std::string safe_folder_name(const std::string& folder_name) {
  constexpr std::string_view kDegree = "\u00B0";
  std::string safe;
  safe.reserve(folder_name.size());
  for (std::size_t i = 0; i < folder_name.size(); ++i) {
    const char c = folder_name[i];
    if (c == ':') {
      safe += '-';
    } else if (c == '(' || c == ')') {
      continue;
    } else if (folder_name.compare(i, kDegree.size(), kDegree) == 0) {
      i += kDegree.size() - 1;
    } else {
      safe += c;
    }
  }
  return safe;
}

OperationsPtr find_or_add_folder(const SetupPtr& setup, const std::string& safe_name) {
  const OperationsPtr setup_ops = setup->operations();
  for (const Ptr<host::cam::OperationBase>& item : *setup_ops) {
    if (item && item->strategy() == "folder" && item->name() == safe_name) {
      const auto folder = host::cam::CAMFolder::cast(item);
      if (!folder) {
        throw std::runtime_error("The folder '" + safe_name + "' holds no operations list");
      }
      return folder->operations();
    }
  }

  const Ptr<host::cam::OperationInput> folderInput = setup_ops->createInput("folder");
  folderInput->displayName(safe_name);
  const auto new_folder = host::cam::CAMFolder::cast(setup_ops->add(folderInput));
  // Without a folder the operations still land in the setup, at its top level.
  return new_folder ? new_folder->operations() : setup->operations();
}

}  // namespace

OperationsPtr _get_folder_ops_list(const SetupPtr& setup, const std::string& folder_name) {
  if (!setup) {
    // There is no top level to fall back on either.
    throw std::invalid_argument("No setup to file the folder '" + folder_name + "' in");
  }
  try {
    return find_or_add_folder(setup, safe_folder_name(folder_name));
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    const Ptr<host::core::Application> app = host::core::Application::get();
    const UiPtr ui = app ? app->userInterface() : nullptr;
    if (ui) {
      ui->messageBox("CRITICAL ERROR: Failed to create folder (as operation):\n" + folder_name +
                     "\n\n" + failure_text(failure, "_get_folder_ops_list"));
    }
    return setup->operations();
  }
}

}  // namespace vantor
