// Host calls a test makes fail, to reach the add-in's failure paths.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/sim/sim_host.h"
#include "test_addin.h"

namespace host::sim {
namespace {

class HostCallFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto document = host.openDocument("part", {});
    document->addSetup("Setup1", {});
  }

  core::Ptr<cam::Setup> firstSetup() {
    auto document = core::Application::get()->activeDocument();
    auto cam = cam::CAM::cast(document->products()->itemByProductType("CAMProductType"));
    return cam->setups().item(0);
  }

  SimHost host;
  Driver& driver = host.driver();
};

TEST_F(HostCallFailureTest, ChosenCallThrowsHostErrorNamingIt) {
  const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"UserInterface.messageBox",
       [] { core::Application::get()->userInterface()->messageBox("hello"); }},
      {"Application.activeDocument", [] { core::Application::get()->activeDocument(); }},
      {"Application.userInterface", [] { core::Application::get()->userInterface(); }},
      {"Setup.workCoordinateSystem", [this] { firstSetup()->workCoordinateSystem(); }},
      {"Setup.models", [this] { firstSetup()->models(); }},
      {"UserInterface.createProgressDialog",
       [] { core::Application::get()->userInterface()->createProgressDialog(); }},
      {"CommandDefinitions.itemById",
       [] { core::Application::get()->userInterface()->commandDefinitions()->itemById("id"); }},
      {"adsk.doEvents", [] { core::doEvents(); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    call();  // works before the failure is arranged
    driver.failHostCall(name);
    try {
      call();
      ADD_FAILURE() << "no HostError";
    } catch (const core::HostError& error) {
      EXPECT_EQ(error.where(), name);
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos);
    }
    EXPECT_THROW(call(), core::HostError);  // always, until cleared
    driver.clearHostCallFailures();
    EXPECT_NO_THROW(call());
  }
}

TEST_F(HostCallFailureTest, OnceFailsOnlyTheNextCall) {
  auto ui = core::Application::get()->userInterface();
  driver.failHostCall("UserInterface.messageBox", HostCallFailure::Once);
  EXPECT_THROW(ui->messageBox("first"), core::HostError);
  EXPECT_EQ(ui->messageBox("second"), core::DialogResults::DialogOK);
  EXPECT_EQ(driver.messageTexts(), std::vector<std::string>{"second"});
}

TEST_F(HostCallFailureTest, ThePersonsActionsAreNotTheAddInsCalls) {
  testing::TestAddIn addIn;
  std::vector<std::string> seen;
  addIn.addButton("Cmd", [&](const core::Ptr<core::Command>& command) {
    command->commandInputs()->addBoolValueInput("box", "Box", true, "", false);
    addIn.onInputChanged(command, [&](const core::Ptr<core::InputChangedEventArgs>& args) {
      seen.push_back(args->input()->id());
      // The add-in's own write fails as arranged.
      core::BoolValueCommandInput::cast(args->input())->value(false);
    });
  });
  driver.pressButton("Cmd");
  const std::size_t callsBefore = driver.hostCallCount("BoolValueCommandInput.value");
  driver.failHostCall("BoolValueCommandInput.value");

  driver.tick("box", true);  // the person's click still goes through
  driver.dialog();
  EXPECT_EQ(seen, std::vector<std::string>{"box"});
  ASSERT_EQ(driver.uncaughtErrors().size(), 1u);
  EXPECT_NE(driver.uncaughtErrors()[0].find("BoolValueCommandInput.value"), std::string::npos);
  // Only the add-in's attempt was counted.
  EXPECT_EQ(driver.hostCallCount("BoolValueCommandInput.value"), callsBefore + 1);
}

}  // namespace
}  // namespace host::sim
