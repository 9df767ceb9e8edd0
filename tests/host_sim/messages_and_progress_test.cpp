// Message boxes answered as the driver says, progress dialogs, doEvents, and the ordered
// record of everything a person saw.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/sim/sim_host.h"

namespace host::sim {
namespace {

using core::DialogResults;
using core::MessageBoxButtonTypes;

class MessagesTest : public ::testing::Test {
 protected:
  core::Ptr<core::UserInterface> ui() { return core::Application::get()->userInterface(); }

  SimHost host;
  Driver& driver = host.driver();
};

struct AnswerCase {
  const char* what;
  MessageBoxButtonTypes buttons;
  std::vector<DialogResults> queued;
  DialogResults expected;
  std::size_t answersLeft;
  bool noted;
};

TEST(MessageBoxAnswers, QuestionsTakeQueuedAnswersAndOkBoxesDoNot) {
  const std::vector<AnswerCase> cases = {
      {"OK box",
       MessageBoxButtonTypes::OKButtonType,
       {DialogResults::DialogYes},
       DialogResults::DialogOK,
       1,
       false},
      {"Yes queued",
       MessageBoxButtonTypes::YesNoButtonType,
       {DialogResults::DialogYes},
       DialogResults::DialogYes,
       0,
       false},
      {"No queued",
       MessageBoxButtonTypes::YesNoButtonType,
       {DialogResults::DialogNo},
       DialogResults::DialogNo,
       0,
       false},
      {"oldest answer first",
       MessageBoxButtonTypes::YesNoButtonType,
       {DialogResults::DialogNo, DialogResults::DialogYes},
       DialogResults::DialogNo,
       1,
       false},
      {"Yes/No unanswered",
       MessageBoxButtonTypes::YesNoButtonType,
       {},
       DialogResults::DialogNo,
       0,
       true},
      {"OK/Cancel unanswered",
       MessageBoxButtonTypes::OKCancelButtonType,
       {},
       DialogResults::DialogCancel,
       0,
       true},
      {"answer that is no button",
       MessageBoxButtonTypes::YesNoButtonType,
       {DialogResults::DialogOK},
       DialogResults::DialogNo,
       0,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimHost host;
    Driver& driver = host.driver();
    for (auto answer : c.queued) {
      driver.answerNextMessageBox(answer);
    }
    auto ui = core::Application::get()->userInterface();
    EXPECT_EQ(ui->messageBox("Question?", "Title", c.buttons), c.expected);
    EXPECT_EQ(driver.pendingAnswers(), c.answersLeft);
    EXPECT_EQ(driver.hostNotes().size(), c.noted ? 1u : 0u);
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    EXPECT_EQ(driver.messageBoxes()[0].answer, c.expected);
  }
}

TEST_F(MessagesTest, RecordsTextTitleAndButtons) {
  ui()->messageBox("Plain");
  ui()->messageBox("Titled", "Save Error");
  driver.answerNextMessageBox(DialogResults::DialogYes);
  ui()->messageBox("Sure?", "Confirm Deletion", MessageBoxButtonTypes::YesNoButtonType);

  const auto& boxes = driver.messageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "Plain");
  EXPECT_EQ(boxes[0].title, "default");
  EXPECT_FALSE(boxes[0].hasTitle);
  EXPECT_EQ(boxes[0].buttons, MessageBoxButtonTypes::OKButtonType);
  EXPECT_EQ(boxes[1].title, "Save Error");
  EXPECT_TRUE(boxes[1].hasTitle);
  EXPECT_EQ(boxes[2].buttons, MessageBoxButtonTypes::YesNoButtonType);
  EXPECT_EQ(boxes[2].answer, DialogResults::DialogYes);
  EXPECT_EQ(driver.messageTexts(), (std::vector<std::string>{"Plain", "Titled", "Sure?"}));
}

TEST_F(MessagesTest, AnAnswererSeesTheOpenQuestionWhenNothingIsQueued) {
  std::vector<std::string> asked;
  driver.answerQuestionsWith([&](const MessageBoxRecord& question) {
    asked.push_back(question.title + ": " + question.text);
    return std::optional<DialogResults>(DialogResults::DialogYes);
  });

  driver.answerNextMessageBox(DialogResults::DialogNo);
  EXPECT_EQ(ui()->messageBox("Queued first?", "Q1", MessageBoxButtonTypes::YesNoButtonType),
            DialogResults::DialogNo);
  EXPECT_EQ(ui()->messageBox("Then asked?", "Q2", MessageBoxButtonTypes::YesNoButtonType),
            DialogResults::DialogYes);
  ui()->messageBox("Only information.");

  EXPECT_EQ(asked, std::vector<std::string>{"Q2: Then asked?"});
  EXPECT_TRUE(driver.hostNotes().empty());
}

TEST_F(MessagesTest, TranscriptKeepsBoxesConsoleAndProgressInOrder) {
  std::vector<std::string> heard;
  driver.onTranscript([&](const TranscriptEntry& entry) { heard.push_back(describe(entry)); });
  std::vector<std::string> consoleHeard;
  driver.onConsoleLine([&](const std::string& line) { consoleHeard.push_back(line); });

  auto app = core::Application::get();
  app->log("starting");
  auto progress = ui()->createProgressDialog();
  progress->show("Generating 2 Toolpaths", "Please wait...", 0, 100);
  progress->progressValue(2);
  progress->progressValue(4);
  progress->hide();
  ui()->messageBox("Done", "Result");

  EXPECT_EQ(heard, (std::vector<std::string>{
                       "[console] starting", "[progress shown] Generating 2 Toolpaths",
                       "[progress] 2", "[progress] 4", "[progress hidden] Generating 2 Toolpaths",
                       "[message box \"Result\" OK -> OK] Done"}));
  EXPECT_EQ(consoleHeard, (std::vector<std::string>{"starting"}));
  EXPECT_EQ(driver.transcript().size(), heard.size());
  EXPECT_EQ(driver.consoleLines(), consoleHeard);
  EXPECT_EQ(driver.progressValues(), (std::vector<int>{2, 4}));
  ASSERT_EQ(driver.progressDialogs().size(), 1u);
  EXPECT_EQ(driver.progressDialogs()[0].message, "Please wait...");
  EXPECT_EQ(driver.progressDialogs()[0].maximumValue, 100);
  EXPECT_TRUE(driver.progressDialogs()[0].hidden);

  driver.clearRecords();
  EXPECT_TRUE(driver.transcript().empty());
  EXPECT_TRUE(driver.messageBoxes().empty());
}

// The add-in's waiting loop: advance the bar, let the host process events, stop on Cancel.
std::vector<int> waitUntilCancelled(core::ProgressDialog& progress, int maximumPasses) {
  std::vector<int> shown;
  int percent = 0;
  for (int pass = 0; pass < maximumPasses && !progress.wasCancelled(); ++pass) {
    percent = (percent + 2) % 100;
    progress.progressValue(percent);
    shown.push_back(percent);
    core::doEvents();
  }
  return shown;
}

TEST_F(MessagesTest, ProgressDialogIsCancelledAfterTheAskedNumberOfUpdates) {
  driver.cancelProgressAfter(3);
  auto progress = ui()->createProgressDialog();
  progress->show("Working", "Please wait...", 0, 100);
  EXPECT_EQ(waitUntilCancelled(*progress, 50), (std::vector<int>{2, 4, 6}));
  EXPECT_TRUE(progress->wasCancelled());
  EXPECT_EQ(driver.doEventsCount(), 3u);
  progress->hide();
  EXPECT_TRUE(driver.progressDialogs()[0].cancelled);

  // The cancel was for that dialog only.
  auto next = ui()->createProgressDialog();
  next->show("Again", "Please wait...", 0, 100);
  EXPECT_EQ(waitUntilCancelled(*next, 60).size(), 60u);
  EXPECT_FALSE(next->wasCancelled());
}

TEST_F(MessagesTest, CancelAfterZeroUpdatesIsCancelledOnShow) {
  driver.cancelProgressAfter(0);
  auto progress = ui()->createProgressDialog();
  progress->show("Working", "Please wait...", 0, 100);
  EXPECT_TRUE(waitUntilCancelled(*progress, 10).empty());
}

}  // namespace
}  // namespace host::sim
