#include "message_box_answer.h"

#include <algorithm>
#include <vector>

#include "host/sim/records.h"

namespace host::sim {

namespace {

using core::DialogResults;
using core::MessageBoxButtonTypes;

std::vector<DialogResults> possibleAnswers(MessageBoxButtonTypes buttons) {
  switch (buttons) {
    case MessageBoxButtonTypes::OKButtonType:
      return {DialogResults::DialogOK};
    case MessageBoxButtonTypes::OKCancelButtonType:
      return {DialogResults::DialogOK, DialogResults::DialogCancel};
    case MessageBoxButtonTypes::RetryCancelButtonType:
      // The host reports Retry as OK.
      return {DialogResults::DialogOK, DialogResults::DialogCancel};
    case MessageBoxButtonTypes::YesNoButtonType:
      return {DialogResults::DialogYes, DialogResults::DialogNo};
    case MessageBoxButtonTypes::YesNoCancelButtonType:
      return {DialogResults::DialogYes, DialogResults::DialogNo, DialogResults::DialogCancel};
  }
  return {DialogResults::DialogOK};
}

DialogResults safeAnswer(MessageBoxButtonTypes buttons) {
  return buttons == MessageBoxButtonTypes::YesNoButtonType ? DialogResults::DialogNo
                                                           : DialogResults::DialogCancel;
}

}  // namespace

DialogResults answerMessageBox(MessageBoxButtonTypes buttons, const std::string& text,
                               std::deque<DialogResults>& queue, std::vector<std::string>& notes) {
  if (buttons == MessageBoxButtonTypes::OKButtonType) {
    return DialogResults::DialogOK;
  }
  const DialogResults fallback = safeAnswer(buttons);
  const std::string box = buttonsText(buttons) + " box \"" + text + "\"";
  if (queue.empty()) {
    notes.push_back("No answer queued for the " + box + "; answered " + answerText(fallback) + ".");
    return fallback;
  }
  const DialogResults queued = queue.front();
  queue.pop_front();
  const auto possible = possibleAnswers(buttons);
  if (std::find(possible.begin(), possible.end(), queued) == possible.end()) {
    notes.push_back("The queued answer " + answerText(queued) + " is no button of the " + box +
                    "; answered " + answerText(fallback) + ".");
    return fallback;
  }
  return queued;
}

}  // namespace host::sim
