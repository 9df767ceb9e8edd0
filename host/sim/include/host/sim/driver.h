#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/api/adsk.h"
#include "host/cam/toolpath/toolpath.h"
#include "host/sim/dialog_snapshot.h"
#include "host/sim/operation_tree.h"
#include "host/sim/records.h"

namespace host::cam {
class ToolpathEngine;
}

namespace host::sim {

class SimHost;
struct HostState;

// A test (or CLI) asked the host to do something a person could not do: press a button that
// is not there, change a hidden, disabled or read-only input, press OK with no dialog open...
// It signals a fault in the add-in or in the test, never something the add-in sees.
class DriverError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// One button of a toolbar panel.
struct PanelButton {
  std::string id;
  std::string name;
  std::string tooltip;
  std::string resourceFolder;
  bool isVisible = true;
};

enum class HostCallFailure { Once, Always };

// Acts on the simulated host as a person would and reports what the person saw. Every change
// made here raises the command's input-changed event synchronously, before the call returns,
// as a person's change in the host does. Exceptions escaping an add-in callback are caught by
// the host and listed in `uncaughtErrors()`.
//
// A driver is a cheap handle on its host; copies act on the same host.
class Driver {
 public:
  explicit Driver(SimHost& host);

  // ---- Toolbar --------------------------------------------------------------------------
  // Buttons of the panel `panelId` in the workspace (in any of its tabs or among its own
  // panels), in order, hidden ones included; empty when there is no such panel.
  std::vector<PanelButton> panelButtons(const std::string& workspaceId,
                                        const std::string& panelId) const;
  // Where the panel sits: the id of the tab that holds it, the empty text when it sits among
  // the workspace's own panels, nothing when it is not there.
  std::optional<std::string> panelLocation(const std::string& workspaceId,
                                           const std::string& panelId) const;
  // Presses the visible button of that command in some panel: the host creates the command
  // and raises its command-created event. When the handlers add no input, the host executes
  // the command at once without a dialog, as the real host does; otherwise the dialog opens.
  void pressButton(const std::string& commandId);

  // ---- The open dialog ------------------------------------------------------------------
  bool hasOpenDialog() const;
  DialogSnapshot dialog() const;
  // The command behind the open dialog (for tests that look at host objects directly).
  core::Ptr<core::Command> openCommand() const;
  // Ticks (true) or unticks a check box. Ticking it into the state it already has is no
  // change and raises no event.
  void tick(const std::string& id, bool checked);
  // Picks a drop-down item by its text. Picking the selected item again raises no event.
  void pick(const std::string& id, const std::string& itemName);
  // Types into a text input or an editable text box (replacing its text), or into a value
  // input (a number, optionally followed by the input's unit). Unchanged text raises no event.
  void type(const std::string& id, const std::string& text);
  // Sets a value input's number.
  void typeValue(const std::string& id, double number);
  // Clicks a button input (a bool input that is not a check box). Its value stays as it is.
  void pressInput(const std::string& id);
  // Presses OK: raises the execute event. The dialog stays open when a handler set
  // `isValidResult(false)`; otherwise it closes. Returns whether the dialog closed.
  bool pressOk();
  // Cancel or the dialog's close box: closes without executing.
  void pressCancel();

  // ---- Message boxes and progress -------------------------------------------------------
  // Queues the answer to the next message box that asks a question (any buttons but a lone
  // OK; an OK box is answered DialogOK and takes nothing from the queue). A question box with
  // nothing queued is answered DialogNo (Yes/No) or DialogCancel (the others), the safe
  // choice, and a note is recorded in `hostNotes()`.
  void answerNextMessageBox(core::DialogResults answer);
  std::size_t pendingAnswers() const;
  // Asked for a question box when no answer is queued, while the box is open (the box's
  // text, title and buttons are filled in; its answer is not). Returning nothing falls back to
  // the safe answer above. Lets a program put the add-in's own question to a person.
  using QuestionAnswerer =
      std::function<std::optional<core::DialogResults>(const MessageBoxRecord& question)>;
  void answerQuestionsWith(QuestionAnswerer answerer);
  // The next progress dialog shown reports `wasCancelled` once `updates` progress values
  // have been set on it (0: at once), as if the person pressed its Cancel then.
  void cancelProgressAfter(int updates);
  // The person presses Cancel on the progress dialog that is showing (or, when none is, on the
  // next one shown). Async-signal-safe: it only sets a flag, which the dialog reads when the
  // add-in asks it `wasCancelled`. Meant for a program's SIGINT handler.
  static void cancelProgressFromSignal() noexcept;

  // ---- What the person saw --------------------------------------------------------------
  const std::vector<MessageBoxRecord>& messageBoxes() const;
  // Texts of the message boxes, in order.
  std::vector<std::string> messageTexts() const;
  const std::vector<std::string>& consoleLines() const;
  // Every progress value set on any progress dialog, in order.
  const std::vector<int>& progressValues() const;
  const std::vector<ProgressRecord>& progressDialogs() const;
  // Message boxes, console lines and progress events in the order they happened.
  const std::vector<TranscriptEntry>& transcript() const;
  // Forgets all of the above (not the notes or uncaught errors).
  void clearRecords();

  // Listeners, called as things happen (the CLI prints through them).
  void onMessageBox(std::function<void(const MessageBoxRecord&)> listener);
  void onConsoleLine(std::function<void(const std::string&)> listener);
  void onTranscript(std::function<void(const TranscriptEntry&)> listener);

  // ---- The document's CAM side --------------------------------------------------------
  // The operation tree of a setup of the document in front (the active setup when `setupName`
  // is empty), as the host's browser shows it. Empty when there is no such setup.
  std::vector<OperationNode> operationTree(const std::string& setupName = "") const;
  // While held, toolpath generation takes no further operation, so that a generation stays
  // running for as long as a test needs; releasing it lets the worker go on.
  void holdToolpathGeneration(bool held);
  // Cancels every toolpath generation that has not finished: the operation being computed
  // stops within a second, it and the ones not yet computed fail with "Toolpath generation was
  // cancelled.", and the add-in's handle then reports the generation completed.
  void cancelToolpathGeneration();
  // The next `count` calls of Operations.add give nothing, as when the host cannot add.
  void refuseOperationAdds(int count);
  // The engine that computes toolpaths from now on (null: the host's default, the machining
  // engine that computes real toolpaths).
  void useToolpathEngine(std::shared_ptr<cam::ToolpathEngine> engine);
  // The toolpaths the host keeps for a setup's operations (the active setup when `setupName`
  // is empty), in setup order with folders opened: each operation's toolpath in the setup's
  // WCS in millimetres, or why it has none ("Not generated." before its generation ended).
  std::vector<cam::toolpath::GenerationResult> toolpaths(const std::string& setupName = "") const;

  // ---- Faults ---------------------------------------------------------------------------
  // Makes the named host call (e.g. "UserInterface.messageBox", "Application.activeDocument",
  // "Setup.workCoordinateSystem") throw core::HostError, on its next call only or always.
  void failHostCall(const std::string& call, HostCallFailure mode = HostCallFailure::Always);
  void clearHostCallFailures();
  // From now on Application.userInterface returns nothing, as on a host that runs without a
  // user interface (in batch). The driver still drives the dialog that is open.
  void removeUserInterface();
  // How often the named host call was made since the host started.
  std::size_t hostCallCount(const std::string& call) const;
  // Exceptions that escaped an add-in callback (run, stop, event handlers), as
  // "<callback>: <description>".
  const std::vector<std::string>& uncaughtErrors() const;
  // Things the host decided on the person's behalf (unanswered questions, ...).
  const std::vector<std::string>& hostNotes() const;
  // How often the add-in called doEvents().
  std::size_t doEventsCount() const;

 private:
  std::shared_ptr<HostState> state_;
};

}  // namespace host::sim
