#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace host::occt {

// A translation that did not hand back a result: it crashed, ran out of time or failed. The
// message says what happened, without the file's name. `unfinished` lists the items (see
// noteItemStarted) the child had started and not finished when it ended: where it crashed or
// got stuck.
class TranslationFailed : public std::runtime_error {
 public:
  explicit TranslationFailed(const std::string& what, std::set<std::uint64_t> unfinished = {})
      : std::runtime_error(what), unfinished_(std::move(unfinished)) {}
  ~TranslationFailed() override;
  const std::set<std::uint64_t>& unfinished() const { return unfinished_; }

 private:
  std::set<std::uint64_t> unfinished_;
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

// The same, handing the bytes to `takeResult` as soon as the child has written them, while the
// child process is still ending (a large translation's memory takes a while to go back to the
// system). What `takeResult` makes of them must be dropped when this throws afterwards: the
// child turned out not to have ended cleanly. An exception from `takeResult` comes out as it is
// when the child ended cleanly.
void runTranslationInChild(std::chrono::milliseconds timeLimit, const TranslationJob& job,
                           const std::function<void(std::string& result)>& takeResult);

// True when runTranslationInChild would fork now (this process runs one thread).
bool translationForks();

// The translator helper program: VANTOR_STEP_TRANSLATOR from the environment, else the one the
// build placed, else "vantor_step_translator" beside this program; empty when none exists.
std::string translatorHelperPath();

// Inside a translation child, from any thread: the work on one item (e.g. one solid) starts or
// ends here, which the parent learns as it happens. Outside a child, nothing happens.
void noteItemStarted(std::uint64_t item);
void noteItemFinished(std::uint64_t item);

// True in a translation child (forked or the helper program) while it translates.
bool inTranslationChild();

// The child's side: runs `translate`, writes its result (or the error text) for the parent to
// `fd` and ends the process without running this process's exit handlers.
[[noreturn]] void answerAndExit(int fd, const std::function<std::string()>& translate);

// Inside a translation child, from any thread while the translation has not answered: writes
// `message` as the translation's error and ends the process at once, as answerAndExit does.
[[noreturn]] void failAndExit(const std::string& message);

}  // namespace host::occt
