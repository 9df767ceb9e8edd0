#pragma once

#include <string>
#include <vector>

namespace host::occt {

// What an import left out or took as it was (a solid skipped, a merge given up), one line each
// for the host's console. The steps of a STEP translation add lines to the notes of the
// translation under way, from any thread; outside one, a line goes nowhere. Translations run one
// at a time under stepTranslationMutex(), so one collector at a time is enough.
void noteSkipped(std::string line);

// While alive, lines noted on the thread that made it are kept here instead, for the caller to
// pass on or drop (work whose result may be abandoned must not leave notes behind).
class ThreadNotes {
 public:
  ThreadNotes();
  ~ThreadNotes();
  ThreadNotes(const ThreadNotes&) = delete;
  ThreadNotes& operator=(const ThreadNotes&) = delete;

  std::vector<std::string> take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
  std::vector<std::string>* previous_ = nullptr;
};

// Collects the lines noted while it lives.
class ImportNotesScope {
 public:
  ImportNotesScope();
  ~ImportNotesScope();
  ImportNotesScope(const ImportNotesScope&) = delete;
  ImportNotesScope& operator=(const ImportNotesScope&) = delete;

  std::vector<std::string> take();

 private:
  std::vector<std::string> lines_;
  std::vector<std::string>* previous_ = nullptr;
};

}  // namespace host::occt
