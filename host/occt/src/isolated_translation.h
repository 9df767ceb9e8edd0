#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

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

// What a translation child runs: the work itself (after a fork), or the same work as a separate
// program (the translator helper and its arguments), for when this process has other threads.
struct TranslationJob {
  std::function<std::string()> translate;
  std::vector<std::string> helperArguments;  // after the helper's own path
  // Work for this process while the child translates, e.g. checks of the input that would
  // otherwise delay the start. An exception it throws stops the child and comes out of
  // runTranslationInChild as it is.
  std::function<void()> alongside;
};

// Runs the job in a child process and returns the bytes it made. Whatever happens in the child
// (a crash, endless work, a stack overflow, memory exhausted), this process stays sound: the
// child is killed after `timeLimit`, a child that dies or exits abnormally is reported, and the
// child's memory and settings vanish with it, so the next translation starts from the same
// state. Inside the child, OpenCASCADE's signal handling is on (a crash inside one of its catch
// points becomes an exception that costs only the step that caught it). An exception escaping
// the translation comes back as TranslationThrew with its message.
//
// How the child is made: when this process has only the calling thread, a fork runs
// `translate` (no program to start, no libraries to load: a few milliseconds). When other
// threads exist (a host's worker), forking could copy a lock one of them holds, so the
// translator helper program (translatorHelperPath) is started with posix_spawn instead; without
// the helper the fork is taken all the same.
std::string runTranslationInChild(std::chrono::milliseconds timeLimit, const TranslationJob& job);

// True when runTranslationInChild would fork now (this process runs one thread).
bool translationForks();

// The translator helper program: VANTOR_STEP_TRANSLATOR from the environment, else the one the
// build placed, else "vantor_step_translator" beside this program; empty when none exists.
std::string translatorHelperPath();

// The child's side: runs `translate`, writes its result (or the error text) for the parent to
// `fd` and ends the process without running this process's exit handlers.
[[noreturn]] void answerAndExit(int fd, const std::function<std::string()>& translate);

}  // namespace host::occt
