// Toolpath generation: the handle completes while the add-in pumps events, each operation
// ends valid or with the host's reason, a cancelled progress dialog only stops the waiting,
// and the engine sees plain snapshots in the setup's WCS.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "cam_fixture.h"

namespace host::cam::testing_support {
namespace {

using sim::OperationNode;

core::ObjectCollection collectionOf(const std::vector<Ptr<core::Base>>& items) {
  auto collection = core::ObjectCollection::create();
  for (const auto& item : items) {
    collection.add(item);
  }
  return collection;
}

// Remembers every snapshot the worker hands it, then validates as the host does.
class RecordingEngine : public ToolpathEngine {
 public:
  ToolpathResult generate(const OperationSnapshot& operation) override {
    {
      const std::lock_guard lock(mutex_);
      seen_.push_back(operation);
    }
    return ValidatingToolpathEngine().generate(operation);
  }
  std::vector<OperationSnapshot> seen() const {
    const std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<OperationSnapshot> seen_;
};

class GenerationTest : public CamTest {
 protected:
  Ptr<OperationBase> add(const std::string& strategy, const Ptr<Tool>& tool,
                         const std::vector<Ptr<core::Base>>& faces, const std::string& name) {
    return operations()->add(input(strategy, tool, faces, name));
  }
  std::vector<std::string> states() {
    std::vector<std::string> found;
    for (const OperationNode& node : driver().operationTree()) {
      found.push_back(node.name + ": " + node.generationState);
      for (const OperationNode& child : node.children) {
        found.push_back(child.name + ": " + child.generationState);
      }
    }
    return found;
  }
};

TEST_F(GenerationTest, EachOperationEndsValidOrWithTheHostsReason) {
  const auto drill68 = makeTool({"Drill 6.8", "drill", 0.68});
  const auto drill8 = makeTool({"Drill 8", "drill", 0.8});
  const auto spot10 = makeTool({"Spot 10", "spot drill", 1.0});
  const auto mill8 = makeTool({"Mill 8", "flat end mill", 0.8});
  std::vector<Ptr<core::Base>> ops{
      add("drill", drill68, {face(6.8)}, "fits"),
      add("drill", drill8, {face(5.0), face(6.8)}, "drill too large"),
      add("drill", spot10, {face(6.8), face(5.0)}, "spot drill wider than the holes"),
      add("drill", nullptr, {face(6.8)}, "no tool"),
      add("drill", drill68, {}, "no faces"),
      add("bore", mill8, {face(11.0)}, "bore"),
      add("bore", mill8, {face(6.6)}, "end mill too large"),
  };
  const auto future = cam_->generateToolpath(collectionOf(ops));
  EXPECT_EQ(future->numberOfOperations(), 7u);
  waitFor(future);
  EXPECT_EQ(future->numberOfCompleted(), 7u);

  EXPECT_EQ(states(), (std::vector<std::string>{
                          "fits: valid",
                          "drill too large: error: The tool (ø8.000 mm) is too large for the "
                          "hole (ø5.000 mm).",
                          "spot drill wider than the holes: valid",
                          "no tool: error: No tool selected.",
                          "no faces: error: No geometry selected.",
                          "bore: valid",
                          "end mill too large: error: The tool (ø8.000 mm) is too large for "
                          "the hole (ø6.600 mm).",
                      }));
  EXPECT_TRUE(Operation::cast(ops[0])->hasToolpath());
  EXPECT_EQ(Operation::cast(ops[0])->generationError(), "");
  EXPECT_FALSE(Operation::cast(ops[3])->hasToolpath());
  EXPECT_EQ(Operation::cast(ops[3])->generationError(), "No tool selected.");
}

TEST_F(GenerationTest, FoldersAndSetupsStandForTheirOperations) {
  auto folderInput = operations()->createInput("folder");
  folderInput->displayName("Drilling");
  const auto folder = CAMFolder::cast(operations()->add(folderInput));
  const auto tool = makeTool({"Drill 5", "drill", 0.5});
  const auto inFolder = folder->operations()->add(input("drill", tool, {face(5.0)}, "in folder"));
  const auto top = add("drill", tool, {face(5.0)}, "top level");

  // The folder and one of its operations: that operation is generated once.
  auto future = cam_->generateToolpath(collectionOf({folder, inFolder}));
  EXPECT_EQ(future->numberOfOperations(), 1u);
  waitFor(future);
  EXPECT_EQ(states(), (std::vector<std::string>{"Drilling: ", "in folder: valid", "top level: "}));

  future = cam_->generateToolpath(collectionOf({setup_}));
  EXPECT_EQ(future->numberOfOperations(), 2u);
  waitFor(future);
  EXPECT_TRUE(Operation::cast(top)->hasToolpath());
}

TEST_F(GenerationTest, NothingToGenerateIsCompleteAtOnceAndOtherObjectsAreRefused) {
  EXPECT_TRUE(cam_->generateToolpath(core::ObjectCollection::create())->isGenerationCompleted());
  EXPECT_THROW(cam_->generateToolpath(collectionOf({face(6.8)})), core::HostError);
  driver().failHostCall("CAM.generateToolpath", sim::HostCallFailure::Once);
  EXPECT_THROW(cam_->generateToolpath(core::ObjectCollection::create()), core::HostError);
}

// The add-in's waiting loop: poll, give up when the person cancels, move the bar, pump.
bool waitBehindProgress(const Ptr<GenerateToolpathFuture>& future) {
  const auto progress = core::Application::get()->userInterface()->createProgressDialog();
  progress->show("Generating 1 Toolpaths", "Please wait...", 0, 100);
  int percent = 0;
  while (!future->isGenerationCompleted()) {
    if (progress->wasCancelled()) {
      progress->hide();
      return false;
    }
    percent = (percent + 2) % 100;
    progress->progressValue(percent);
    core::doEvents();
  }
  progress->hide();
  return true;
}

TEST_F(GenerationTest, CancellingTheProgressDialogStopsOnlyTheWaiting) {
  const auto op = add("drill", makeTool({"Drill 5", "drill", 0.5}), {face(5.0)}, "Drill");
  driver().holdToolpathGeneration(true);
  driver().cancelProgressAfter(3);
  const auto future = cam_->generateToolpath(collectionOf({op}));
  EXPECT_FALSE(waitBehindProgress(future));
  EXPECT_EQ(driver().progressValues(), (std::vector<int>{2, 4, 6}));
  EXPECT_FALSE(future->isGenerationCompleted());
  EXPECT_EQ(states(), (std::vector<std::string>{"Drill: generating"}));

  // The host goes on: the operation gets its toolpath all the same.
  driver().holdToolpathGeneration(false);
  waitFor(future);
  EXPECT_EQ(states(), (std::vector<std::string>{"Drill: valid"}));
}

TEST_F(GenerationTest, TheEngineSeesFacesInTheSetupsWcsInMillimetres) {
  // The WCS origin sits at the plate's corner on its top face (10 mm up).
  setup_->setWorkCoordinateSystem(core::Point3D(0, 0, 1.0), core::Vector3D(1, 0, 0),
                                  core::Vector3D(0, 0, 1));
  const auto engine = std::make_shared<RecordingEngine>();
  driver().useToolpathEngine(engine);
  auto made =
      input("drill", makeTool({"Drill 6.8", "drill", 0.68, 3, 2}), {face(6.8)}, "Drill ⌀6.800 mm");
  parameter(made, "cycleType")->expression("'deep-drilling'");
  parameter(made, "bottomHeight_offset")->expression("-1.0 mm");
  waitFor(cam_->generateToolpath(collectionOf({operations()->add(made)})));

  const auto seen = engine->seen();
  ASSERT_EQ(seen.size(), 1u);
  const OperationSnapshot& snapshot = seen[0];
  EXPECT_EQ(snapshot.name, "Drill ⌀6.800 mm");
  EXPECT_EQ(snapshot.strategy, "drill");
  EXPECT_EQ(snapshot.setupName, "Setup1");
  ASSERT_TRUE(snapshot.tool);
  EXPECT_EQ(snapshot.tool->type, "drill");
  EXPECT_EQ(snapshot.tool->number, 3);
  EXPECT_EQ(snapshot.tool->flutes, 2);
  EXPECT_DOUBLE_EQ(*snapshot.tool->diameterMm, 6.8);
  ASSERT_NE(snapshot.parameter("cycleType"), nullptr);
  EXPECT_EQ(snapshot.parameter("cycleType")->text, "deep-drilling");
  EXPECT_DOUBLE_EQ(snapshot.parameter("bottomHeight_offset")->number, -0.1);
  EXPECT_EQ(snapshot.parameter("bottomHeight_offset")->expression, "-1.0 mm");
  EXPECT_EQ(snapshot.parameter("threadPitch"), nullptr);

  ASSERT_EQ(snapshot.faces.size(), 1u);
  const FaceData& hole = snapshot.faces[0];
  EXPECT_EQ(hole.parameter, "holeFaces");
  EXPECT_EQ(hole.entityToken, face(6.8)->entityToken());
  ASSERT_TRUE(hole.isCylinder);
  EXPECT_NEAR(hole.radiusMm, 3.4, 1e-9);
  EXPECT_NEAR(hole.axisPoint[0], 10.0, 1e-9);
  EXPECT_NEAR(hole.axisPoint[1], 10.0, 1e-9);
  EXPECT_NEAR(hole.axisDirection[2], 1.0, 1e-12);
  // The hole runs from the WCS origin's plane (top) to 10 mm below it (bottom).
  EXPECT_NEAR(hole.axisPoint[2] + hole.top, 0.0, 1e-9);
  EXPECT_NEAR(hole.axisPoint[2] + hole.bottom, -10.0, 1e-9);
}

TEST_F(GenerationTest, AFailingEngineGivesAnErrorState) {
  class Throwing : public ToolpathEngine {
   public:
    ToolpathResult generate(const OperationSnapshot&) override {
      throw std::runtime_error("no memory for the path");
    }
  };
  driver().useToolpathEngine(std::make_shared<Throwing>());
  const auto op = add("drill", makeTool({"Drill 5", "drill", 0.5}), {face(5.0)}, "Drill");
  waitFor(cam_->generateToolpath(collectionOf({op})));
  EXPECT_EQ(Operation::cast(op)->generationError(),
            "The toolpath could not be computed: no memory for the path");
}

// Stands for a computation that takes as long as it is let: it ends only on a stop request.
class EndlessEngine : public ToolpathEngine {
 public:
  ToolpathResult generate(const OperationSnapshot&) override {
    return ToolpathResult::failure("an endless engine was asked without a stop token");
  }
  ToolpathResult generateStoppable(const OperationSnapshot&, std::stop_token stop) override {
    started_.test_and_set();
    started_.notify_all();
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait(lock, stop, [] { return false; });
    return ToolpathResult::success();
  }
  void waitUntilStarted() { started_.wait(false); }

 private:
  std::atomic_flag started_;
};

TEST_F(GenerationTest, CancellingEndsTheRunningOperationAndFailsTheRest) {
  const auto engine = std::make_shared<EndlessEngine>();
  driver().useToolpathEngine(engine);
  const auto tool = makeTool({"Drill 5", "drill", 0.5});
  const std::vector<Ptr<core::Base>> ops{add("drill", tool, {face(5.0)}, "running"),
                                         add("drill", tool, {face(5.0)}, "waiting")};
  const auto future = cam_->generateToolpath(collectionOf(ops));
  engine->waitUntilStarted();
  EXPECT_FALSE(future->isGenerationCompleted());

  const auto cancelledAt = std::chrono::steady_clock::now();
  driver().cancelToolpathGeneration();
  waitFor(future);
  EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, std::chrono::seconds(1));
  EXPECT_EQ(states(), (std::vector<std::string>{
                          "running: error: Toolpath generation was cancelled.",
                          "waiting: error: Toolpath generation was cancelled.",
                      }));

  // The worker is free for the next generation.
  driver().useToolpathEngine(nullptr);
  const auto again = cam_->generateToolpath(collectionOf({ops[1]}));
  waitFor(again);
  EXPECT_TRUE(Operation::cast(ops[1])->hasToolpath());
}

TEST(GenerationTeardown, TheHostEndsWhileAGenerationIsRunning) {
  Ptr<GenerateToolpathFuture> future;
  {
    sim::SimHost host;
    const auto body = occt::PartBuilder().plate(20, 20, 5).throughHole(10, 10, 5).body("Plate");
    auto document = host.openDocument("Plate", {body});
    const auto ops = document->addSetup("Setup1", {body})->operations();
    auto made = ops->createInput("drill");
    made->tool(makeTool({"Drill 5", "drill", 0.5}));
    host.driver().holdToolpathGeneration(true);
    future = document->cam()->generateToolpath(collectionOf({ops->add(made)}));
  }
  // The worker has been joined; the handle the add-in kept stays readable.
  EXPECT_FALSE(future->isGenerationCompleted());
  EXPECT_EQ(future->numberOfCompleted(), 0u);
}

}  // namespace
}  // namespace host::cam::testing_support

namespace host::cam {
namespace {

// Which tools must fit inside the hole they machine: a drill no wider than its hole, a tap always
// wider than the tap-drill hole it threads, an end mill strictly narrower than its bore.
TEST(ToolFitValidation, EachToolKindIsMeasuredAgainstItsHoleAsItCuts) {
  struct Case {
    const char* strategy;
    const char* toolType;
    double toolMm;
    double holeMm;
    bool valid;
  };
  const Case cases[] = {
      {"drill", "drill", 6.8, 6.8, true},          {"drill", "drill", 6.9, 6.8, false},
      {"drill", "tap right hand", 8.0, 6.8, true}, {"drill", "tap left hand", 6.0, 5.0, true},
      {"drill", "spot drill", 10.0, 6.8, true},    {"bore", "flat end mill", 8.0, 8.0, false},
      {"bore", "flat end mill", 8.0, 11.0, true},  {"thread", "thread mill", 6.0, 6.8, true},
  };
  for (const Case& c : cases) {
    OperationSnapshot operation;
    operation.strategy = c.strategy;
    ToolData tool;
    tool.type = c.toolType;
    tool.diameterMm = c.toolMm;
    operation.tool = tool;
    FaceData face;
    face.isCylinder = true;
    face.radiusMm = c.holeMm / 2.0;
    operation.faces.push_back(face);
    EXPECT_EQ(!validateOperation(operation).has_value(), c.valid)
        << c.strategy << " " << c.toolType << " " << c.toolMm << " in " << c.holeMm;
  }
}

}  // namespace
}  // namespace host::cam
