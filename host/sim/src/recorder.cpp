#include "recorder.h"

#include <utility>

namespace host::sim {

void Recorder::append(TranscriptEntry entry) {
  transcript_.push_back(std::move(entry));
  // Listeners may record further entries (a CLI echoing a line), so pass a copy.
  const TranscriptEntry latest = transcript_.back();
  for (const auto& listener : transcriptListeners) {
    listener(latest);
  }
}

void Recorder::messageBox(const MessageBoxRecord& box) {
  messageBoxes_.push_back(box);
  append({TranscriptEntry::Kind::MessageBox, box.text, 0, box});
  for (const auto& listener : messageBoxListeners) {
    listener(box);
  }
}

void Recorder::consoleLine(const std::string& line) {
  consoleLines_.push_back(line);
  append({TranscriptEntry::Kind::ConsoleLine, line, 0, std::nullopt});
  for (const auto& listener : consoleLineListeners) {
    listener(line);
  }
}

std::size_t Recorder::progressShown(const std::string& title, const std::string& message,
                                    int minimumValue, int maximumValue) {
  ProgressRecord record;
  record.title = title;
  record.message = message;
  record.minimumValue = minimumValue;
  record.maximumValue = maximumValue;
  progressDialogs_.push_back(std::move(record));
  append({TranscriptEntry::Kind::ProgressShown, title, 0, std::nullopt});
  return progressDialogs_.size() - 1;
}

void Recorder::progressValue(std::size_t record, int value) {
  if (record < progressDialogs_.size()) {
    progressDialogs_[record].values.push_back(value);
  }
  progressValues_.push_back(value);
  append({TranscriptEntry::Kind::ProgressValue, {}, value, std::nullopt});
}

void Recorder::progressHidden(std::size_t record, bool cancelled) {
  std::string title;
  if (record < progressDialogs_.size()) {
    progressDialogs_[record].hidden = true;
    progressDialogs_[record].cancelled = cancelled;
    title = progressDialogs_[record].title;
  }
  append({TranscriptEntry::Kind::ProgressHidden, title, 0, std::nullopt});
}

void Recorder::clear() {
  messageBoxes_.clear();
  consoleLines_.clear();
  progressValues_.clear();
  progressDialogs_.clear();
  transcript_.clear();
}

}  // namespace host::sim
