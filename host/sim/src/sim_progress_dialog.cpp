#include "sim_progress_dialog.h"
#include "host/api/core/host_call.h"

#include <csignal>
#include <utility>

#include "host_state.h"

namespace host::sim {

namespace {

// A Cancel pressed from a signal handler, waiting to be seen by a showing progress dialog.
volatile std::sig_atomic_t cancelPressedFromSignal = 0;

}  // namespace

void Driver::cancelProgressFromSignal() noexcept {
  cancelPressedFromSignal = 1;
}

SimProgressDialog::SimProgressDialog(std::weak_ptr<HostState> state) : state_(std::move(state)) {}
SimProgressDialog::~SimProgressDialog() = default;

bool SimProgressDialog::show(const std::string& title, const std::string& message, int minimumValue,
                             int maximumValue, int /*delay*/) {
  core::hostCall("ProgressDialog.show");
  const auto state = lockState(state_, "ProgressDialog.show");
  record_ = state->recorder.progressShown(title, message, minimumValue, maximumValue);
  value_ = minimumValue;
  showing_ = true;
  updates_ = 0;
  cancelled_ = false;
  cancelAfter_ = std::exchange(state->cancelNextProgressAfter, std::nullopt);
  if (cancelAfter_ && *cancelAfter_ <= 0) {
    cancelled_ = true;
  }
  return true;
}

int SimProgressDialog::progressValue() const {
  core::hostCall("ProgressDialog.progressValue");
  return value_;
}

void SimProgressDialog::progressValue(int value) {
  core::hostCall("ProgressDialog.progressValue");
  const auto state = lockState(state_, "ProgressDialog.progressValue");
  value_ = value;
  state->recorder.progressValue(record_.value_or(state->recorder.progressDialogs().size()), value);
  ++updates_;
  if (showing_ && cancelAfter_ && updates_ >= *cancelAfter_) {
    cancelled_ = true;
  }
}

bool SimProgressDialog::wasCancelled() const {
  core::hostCall("ProgressDialog.wasCancelled");
  if (showing_ && cancelPressedFromSignal != 0) {
    cancelPressedFromSignal = 0;
    cancelled_ = true;
  }
  return cancelled_;
}

bool SimProgressDialog::isShowing() const {
  core::hostCall("ProgressDialog.isShowing");
  return showing_;
}

bool SimProgressDialog::hide() {
  core::hostCall("ProgressDialog.hide");
  const auto state = lockState(state_, "ProgressDialog.hide");
  if (!showing_) {
    return false;
  }
  showing_ = false;
  if (record_) {
    state->recorder.progressHidden(*record_, cancelled_);
  }
  return true;
}

}  // namespace host::sim
