#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "host/api/adsk.h"

namespace host::sim {

struct HostState;

// A progress dialog. Every `show` starts a new record of what it displays. The person's click
// on Cancel is simulated by the driver's `cancelProgressAfter`: the dialog shown next reports
// `wasCancelled` once that many progress values were set on it.
class SimProgressDialog : public core::ProgressDialog {
 public:
  explicit SimProgressDialog(std::weak_ptr<HostState> state);
  ~SimProgressDialog() override;

  bool show(const std::string& title, const std::string& message, int minimumValue,
            int maximumValue, int delay = 0) override;
  int progressValue() const override;
  void progressValue(int value) override;
  bool wasCancelled() const override;
  bool isShowing() const override;
  bool hide() override;

 private:
  std::weak_ptr<HostState> state_;
  std::optional<std::size_t> record_;
  int value_ = 0;
  bool showing_ = false;
  // Set by wasCancelled when a Cancel pressed from a signal handler arrives.
  mutable bool cancelled_ = false;
  std::optional<int> cancelAfter_;
  int updates_ = 0;
};

}  // namespace host::sim
