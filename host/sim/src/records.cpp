#include "host/sim/records.h"

namespace host::sim {

std::string buttonsText(core::MessageBoxButtonTypes buttons) {
  using core::MessageBoxButtonTypes;
  switch (buttons) {
    case MessageBoxButtonTypes::OKButtonType:
      return "OK";
    case MessageBoxButtonTypes::OKCancelButtonType:
      return "OK/Cancel";
    case MessageBoxButtonTypes::RetryCancelButtonType:
      return "Retry/Cancel";
    case MessageBoxButtonTypes::YesNoButtonType:
      return "Yes/No";
    case MessageBoxButtonTypes::YesNoCancelButtonType:
      return "Yes/No/Cancel";
  }
  return "?";
}

std::string answerText(core::DialogResults answer) {
  using core::DialogResults;
  switch (answer) {
    case DialogResults::DialogOK:
      return "OK";
    case DialogResults::DialogCancel:
      return "Cancel";
    case DialogResults::DialogYes:
      return "Yes";
    case DialogResults::DialogNo:
      return "No";
    case DialogResults::DialogError:
      return "Error";
  }
  return "?";
}

std::string describe(const TranscriptEntry& entry) {
  using Kind = TranscriptEntry::Kind;
  switch (entry.kind) {
    case Kind::MessageBox: {
      const MessageBoxRecord& box = *entry.messageBox;
      return "[message box \"" + box.title + "\" " + buttonsText(box.buttons) + " -> " +
             answerText(box.answer) + "] " + box.text;
    }
    case Kind::ConsoleLine:
      return "[console] " + entry.text;
    case Kind::ProgressShown:
      return "[progress shown] " + entry.text;
    case Kind::ProgressValue:
      return "[progress] " + std::to_string(entry.value);
    case Kind::ProgressHidden:
      return "[progress hidden] " + entry.text;
  }
  return {};
}

}  // namespace host::sim
