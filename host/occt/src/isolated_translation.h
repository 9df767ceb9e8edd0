#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

namespace host::occt {

// A translation that did not hand back a result: it crashed, ran out of time or failed. The
// message says what happened, without the file's name.
class TranslationFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  ~TranslationFailed() override;
};

// An exception that escaped the translation in the child; the message is the exception's.
class TranslationThrew : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  ~TranslationThrew() override;
};

// Runs `translate` in a child process forked from this one and returns the bytes it made.
// Whatever happens in the child (a crash, endless work, a stack overflow, memory exhausted), this
// process stays sound: the child's work is abandoned after `timeLimit` (killed), a child that
// dies or exits abnormally is reported, and the child's memory and settings vanish with it, so
// the next translation starts from the same state. Inside the child, OpenCASCADE's signal
// handling is on (a crash inside one of its catch points becomes an exception that costs only
// the step that caught it). An exception escaping `translate` comes back as TranslationFailed
// with its message.
//
// The child is forked from the calling thread. The translation's own threads (if any) live and
// die in the child; other threads of this process must not hold locks the child needs
// (OpenCASCADE's or the allocator's), which is the case for a host whose geometry work all runs
// through this call.
std::string runTranslationInChild(std::chrono::milliseconds timeLimit,
                                  const std::function<std::string()>& translate);

}  // namespace host::occt
