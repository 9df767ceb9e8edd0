#pragma once

#include <stdexcept>
#include <string>

namespace host::core {

// What a failing host call throws: a description of the failure and the host call where it
// happened, so that the add-in's catch-alls can show both.
class HostError : public std::runtime_error {
 public:
  HostError(const std::string& description, std::string where);
  ~HostError() override;

  const std::string& description() const { return description_; }
  // The host call that failed, e.g. "UserInterface.messageBox".
  const std::string& where() const { return where_; }

 private:
  std::string description_;
  std::string where_;
};

}  // namespace host::core
