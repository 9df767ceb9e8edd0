#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace host::occt {

// How long the translation of a file's entities into shapes (the reader's TransferRoots) may run
// in a translation child: 10 s, plus 10 s per megabyte of the file (whole seconds). Valid files
// take well under a second per megabyte, also on a loaded machine; a transfer that runs past it is
// stuck in a loop inside OpenCASCADE (on a number the reader left undefined, say), and a file under
// 1 MB then ends within 30 s instead of running into the outer time limit.
std::chrono::seconds transferBudget(const std::filesystem::path& file);

// Inside a translation child: unless it ends first, ends the child `budget` after it starts with
// `message` as the translation's error (TranslationThrew in the parent). For work that cannot be
// abandoned any other way, such as a loop inside OpenCASCADE. Outside a child it does nothing.
class ChildPhaseBudget {
 public:
  ChildPhaseBudget(std::chrono::milliseconds budget, std::string message);
  ~ChildPhaseBudget();
  ChildPhaseBudget(const ChildPhaseBudget&) = delete;
  ChildPhaseBudget& operator=(const ChildPhaseBudget&) = delete;

 private:
  struct Watch;
  std::shared_ptr<Watch> watch_;
  std::thread watchdog_;
};

}  // namespace host::occt
