#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "host/sim/records.h"

namespace host::sim {

// Keeps, in order, what a person saw of the host: message boxes, console lines and progress
// dialogs, each in its own list and all of them in one transcript; tells listeners at once.
class Recorder {
 public:
  void messageBox(const MessageBoxRecord& box);
  void consoleLine(const std::string& line);
  // Starts a new progress record and returns its index.
  std::size_t progressShown(const std::string& title, const std::string& message, int minimumValue,
                            int maximumValue);
  void progressValue(std::size_t record, int value);
  void progressHidden(std::size_t record, bool cancelled);

  const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
  const std::vector<std::string>& consoleLines() const { return consoleLines_; }
  const std::vector<int>& progressValues() const { return progressValues_; }
  const std::vector<ProgressRecord>& progressDialogs() const { return progressDialogs_; }
  const std::vector<TranscriptEntry>& transcript() const { return transcript_; }
  void clear();

  std::vector<std::function<void(const MessageBoxRecord&)>> messageBoxListeners;
  std::vector<std::function<void(const std::string&)>> consoleLineListeners;
  std::vector<std::function<void(const TranscriptEntry&)>> transcriptListeners;

 private:
  void append(TranscriptEntry entry);

  std::vector<MessageBoxRecord> messageBoxes_;
  std::vector<std::string> consoleLines_;
  std::vector<int> progressValues_;
  std::vector<ProgressRecord> progressDialogs_;
  std::vector<TranscriptEntry> transcript_;
};

}  // namespace host::sim
