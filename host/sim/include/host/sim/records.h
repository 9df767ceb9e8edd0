#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/api/core/user_interface.h"

namespace host::sim {

// One message box as the person saw it, and how it was answered.
struct MessageBoxRecord {
  std::string text;
  // The title given by the add-in, or "default" when the host's default title was shown.
  std::string title;
  bool hasTitle = false;
  core::MessageBoxButtonTypes buttons = core::MessageBoxButtonTypes::OKButtonType;
  core::MessageBoxIconTypes icon = core::MessageBoxIconTypes::NoIconIconType;
  core::DialogResults answer = core::DialogResults::DialogOK;
};

// One progress dialog from `show` to `hide`: what it said and every value it showed.
struct ProgressRecord {
  std::string title;
  std::string message;
  int minimumValue = 0;
  int maximumValue = 0;
  std::vector<int> values;
  bool hidden = false;
  bool cancelled = false;
};

// One entry of the ordered transcript of everything a person saw.
struct TranscriptEntry {
  enum class Kind { MessageBox, ConsoleLine, ProgressShown, ProgressValue, ProgressHidden };
  Kind kind = Kind::ConsoleLine;
  // The box text, the console line, or the progress dialog's title.
  std::string text;
  // The progress value for `ProgressValue` entries.
  int value = 0;
  // Set for `MessageBox` entries.
  std::optional<MessageBoxRecord> messageBox;
};

// "OK", "OK/Cancel", "Retry/Cancel", "Yes/No" or "Yes/No/Cancel".
std::string buttonsText(core::MessageBoxButtonTypes buttons);
// "OK", "Cancel", "Yes", "No" or "Error".
std::string answerText(core::DialogResults answer);
// A one-line rendering of a transcript entry, as a console front end prints it.
std::string describe(const TranscriptEntry& entry);

}  // namespace host::sim
