// The driver's view of what a person saw, and the faults a test arranges.
#include "host/sim/driver.h"
#include "host_state.h"

namespace host::sim {

void Driver::answerNextMessageBox(core::DialogResults answer) {
  state_->answers.push_back(answer);
}

void Driver::answerQuestionsWith(QuestionAnswerer answerer) {
  state_->questionAnswerer = std::move(answerer);
}

std::size_t Driver::pendingAnswers() const {
  return state_->answers.size();
}

void Driver::cancelProgressAfter(int updates) {
  state_->cancelNextProgressAfter = updates;
}

const std::vector<MessageBoxRecord>& Driver::messageBoxes() const {
  return state_->recorder.messageBoxes();
}

std::vector<std::string> Driver::messageTexts() const {
  std::vector<std::string> texts;
  for (const auto& box : state_->recorder.messageBoxes()) {
    texts.push_back(box.text);
  }
  return texts;
}

const std::vector<std::string>& Driver::consoleLines() const {
  return state_->recorder.consoleLines();
}

const std::vector<int>& Driver::progressValues() const {
  return state_->recorder.progressValues();
}

const std::vector<ProgressRecord>& Driver::progressDialogs() const {
  return state_->recorder.progressDialogs();
}

const std::vector<TranscriptEntry>& Driver::transcript() const {
  return state_->recorder.transcript();
}

void Driver::clearRecords() {
  state_->recorder.clear();
}

void Driver::onMessageBox(std::function<void(const MessageBoxRecord&)> listener) {
  state_->recorder.messageBoxListeners.push_back(std::move(listener));
}

void Driver::onConsoleLine(std::function<void(const std::string&)> listener) {
  state_->recorder.consoleLineListeners.push_back(std::move(listener));
}

void Driver::onTranscript(std::function<void(const TranscriptEntry&)> listener) {
  state_->recorder.transcriptListeners.push_back(std::move(listener));
}

void Driver::failHostCall(const std::string& call, HostCallFailure mode) {
  state_->failingCalls[call] = mode;
}

void Driver::removeUserInterface() {
  state_->userInterfaceRemoved = true;
}

void Driver::clearHostCallFailures() {
  state_->failingCalls.clear();
}

std::size_t Driver::hostCallCount(const std::string& call) const {
  const auto found = state_->callCounts.find(call);
  return found == state_->callCounts.end() ? 0 : found->second;
}

const std::vector<std::string>& Driver::uncaughtErrors() const {
  return state_->uncaughtErrors;
}

const std::vector<std::string>& Driver::hostNotes() const {
  return state_->notes;
}

std::size_t Driver::doEventsCount() const {
  return state_->doEventsCount;
}

}  // namespace host::sim
