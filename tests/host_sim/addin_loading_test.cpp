// Loading and unloading add-in plug-ins, and the clear errors for plug-ins that cannot load.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/sim/sim_host.h"
#include "temp_folder.h"

namespace host::sim {
namespace {

// Folders the build fills with the test plug-ins, one folder per plug-in.
const std::filesystem::path kAddIns = SIM_TEST_ADDINS_DIR;

std::string loadErrorOf(SimHost& host, const std::filesystem::path& folder) {
  try {
    host.loadAddIn(folder);
  } catch (const AddInLoadError& error) {
    return error.what();
  }
  return "no error";
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(AddInLoading, RunAndStopShareTheHostWithThePlugIn) {
  SimHost host;
  Driver& driver = host.driver();
  EXPECT_TRUE(host.loadAddIn(kAddIns / "simplugin"));
  EXPECT_TRUE(host.hasAddIn());
  ASSERT_EQ(driver.panelButtons("CAMEnvironment", "SimTestPluginPanel").size(), 1u);

  driver.pressButton("SimTestPlugin_Button");
  host.unloadAddIn();
  EXPECT_FALSE(host.hasAddIn());
  EXPECT_FALSE(driver.panelLocation("CAMEnvironment", "SimTestPluginPanel"));
  EXPECT_EQ(host.userInterface()->commandDefinitions()->count(), 0u);
  EXPECT_EQ(driver.consoleLines(),
            (std::vector<std::string>{"plug-in run {\"IsApplicationStartup\":false}",
                                      "plug-in button pressed",
                                      "plug-in stop {\"IsApplicationClosing\":false}"}));
  EXPECT_TRUE(driver.uncaughtErrors().empty());

  // Loading again after unloading starts the plug-in afresh.
  EXPECT_TRUE(host.loadAddIn(kAddIns / "simplugin/", true));
  EXPECT_EQ(driver.consoleLines().back(), "plug-in run {\"IsApplicationStartup\":true}");
  EXPECT_THROW(host.loadAddIn(kAddIns / "simplugin"), AddInLoadError);
}

TEST(AddInLoading, HostShutdownStopsTheAddIn) {
  std::vector<std::string> lines;
  {
    SimHost host;
    host.driver().onConsoleLine([&](const std::string& line) { lines.push_back(line); });
    host.loadAddIn(kAddIns / "simplugin");
  }
  EXPECT_EQ(lines.back(), "plug-in stop {\"IsApplicationClosing\":true}");
  EXPECT_EQ(core::Application::get(), nullptr);
}

TEST(AddInLoading, ExceptionEscapingRunIsRecorded) {
  SimHost host;
  // Taking the plug-in's command id makes its addButtonDefinition throw inside `run`.
  host.userInterface()->commandDefinitions()->addButtonDefinition("SimTestPlugin_Button", "x", "");
  EXPECT_FALSE(host.loadAddIn(kAddIns / "simplugin"));
  ASSERT_EQ(host.driver().uncaughtErrors().size(), 1u);
  EXPECT_TRUE(contains(host.driver().uncaughtErrors()[0], "run: "));
  EXPECT_TRUE(contains(host.driver().uncaughtErrors()[0], "SimTestPlugin_Button"));
  host.unloadAddIn();
}

TEST(AddInLoading, AddInLeavingDefinitionsBehindKeepsItsCodeUntilTheHostEnds) {
  SimHost host;
  Driver& driver = host.driver();
  host.loadAddIn(kAddIns / "simplugin");
  driver.failHostCall("CommandDefinition.deleteMe");
  host.unloadAddIn();
  ASSERT_EQ(driver.uncaughtErrors().size(), 1u);
  EXPECT_TRUE(contains(driver.uncaughtErrors()[0], "stop: ")) << driver.uncaughtErrors()[0];
  ASSERT_EQ(driver.hostNotes().size(), 1u);
  EXPECT_TRUE(contains(driver.hostNotes()[0], "SimTestPlugin_Button"));

  // The button it left still reaches its handler.
  driver.pressButton("SimTestPlugin_Button");
  EXPECT_EQ(driver.consoleLines().back(), "plug-in button pressed");
}

TEST(AddInLoading, PlugInsThatCannotLoadAreClearErrors) {
  testing::TempFolder temp;
  std::filesystem::create_directories(temp.path() / "empty");
  std::filesystem::create_directories(temp.path() / "broken");
  std::ofstream(temp.path() / "broken" / "libbroken.so") << "this is no shared object\n";

  SimHost host;
  const std::string missingFolder = loadErrorOf(host, temp.path() / "absent");
  EXPECT_TRUE(contains(missingFolder, "absent")) << missingFolder;
  EXPECT_TRUE(contains(missingFolder, "does not exist")) << missingFolder;

  const std::string missingFile = loadErrorOf(host, temp.path() / "empty");
  EXPECT_TRUE(contains(missingFile, "libempty.so")) << missingFile;

  const std::string notAnObject = loadErrorOf(host, temp.path() / "broken");
  EXPECT_TRUE(contains(notAnObject, "libbroken.so cannot be loaded")) << notAnObject;

  const std::string noStop = loadErrorOf(host, kAddIns / "nostop");
  EXPECT_TRUE(contains(noStop, "no entry 'stop'")) << noStop;

  EXPECT_FALSE(host.hasAddIn());
  EXPECT_TRUE(host.driver().uncaughtErrors().empty());
}

// `found_holes` is optional: a plug-in without it loads and runs, and asking it is a clear error.
TEST(AddInLoading, AskingAPlugInWithoutTheFoundHolesEntryIsAClearError) {
  SimHost host;
  auto errorOfAsking = [&] {
    try {
      host.foundHoles();
    } catch (const FoundHolesError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_TRUE(contains(errorOfAsking(), "No add-in is loaded"));

  ASSERT_TRUE(host.loadAddIn(kAddIns / "simplugin"));
  const std::string error = errorOfAsking();
  EXPECT_TRUE(contains(error, "libsimplugin.so has no entry 'found_holes'")) << error;
  EXPECT_TRUE(host.driver().uncaughtErrors().empty());
  host.unloadAddIn();
}

}  // namespace
}  // namespace host::sim
