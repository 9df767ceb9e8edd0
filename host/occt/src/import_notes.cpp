#include "import_notes.h"

#include <mutex>
#include <utility>

namespace host::occt {

namespace {

// Healing may run on several threads at once, so the collector is guarded.
std::mutex& notesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::string>*& currentNotes() {
  static std::vector<std::string>* notes = nullptr;
  return notes;
}

std::vector<std::string>*& threadNotes() {
  thread_local std::vector<std::string>* notes = nullptr;
  return notes;
}

}  // namespace

void noteSkipped(std::string line) {
  if (std::vector<std::string>* notes = threadNotes()) {
    notes->push_back(std::move(line));
    return;
  }
  const std::lock_guard lock(notesMutex());
  if (std::vector<std::string>* notes = currentNotes()) {
    notes->push_back(std::move(line));
  }
}

ThreadNotes::ThreadNotes() : previous_(std::exchange(threadNotes(), &lines_)) {}

ThreadNotes::~ThreadNotes() {
  threadNotes() = previous_;
}

ImportNotesScope::ImportNotesScope() {
  const std::lock_guard lock(notesMutex());
  previous_ = std::exchange(currentNotes(), &lines_);
}

ImportNotesScope::~ImportNotesScope() {
  const std::lock_guard lock(notesMutex());
  currentNotes() = previous_;
}

std::vector<std::string> ImportNotesScope::take() {
  const std::lock_guard lock(notesMutex());
  return std::exchange(lines_, {});
}

}  // namespace host::occt
