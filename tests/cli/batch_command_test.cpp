// `vantor batch`: a folder of real parts made one process per part, with a summary that
// records every part whatever became of it, and a second run that makes only what changed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/occt/part_builder.h"
#include "run_program.h"

namespace vantor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const std::filesystem::path kVantor = VANTOR_TEST_CLI;
const std::filesystem::path kAddinFolder = VANTOR_TEST_ADDIN_DIR;
const std::filesystem::path kExampleTools = VANTOR_TEST_EXAMPLE_TOOLS;

class BatchCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = unique_temp_path("vantor_batch_test_");
    parts_ = scratch_ / "parts";
    out_ = scratch_ / "out";
    const auto libraries = scratch_ / "appdata" / "Autodesk" / "CAM360" / "libraries" / "Local";
    std::filesystem::create_directories(libraries);
    std::filesystem::copy_file(kExampleTools, libraries / "tools.json");
    std::filesystem::create_directories(parts_ / "sub");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }

  ProgramRun batch(std::vector<std::string> more = {}) {
    std::vector<std::string> arguments{
        "batch",      parts_.string(), "--library", "tools.json", "--material", "AL6061 (Al-Mg-Si)",
        "--drilling", "--tapping",     "--out",     out_.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return run_program(kVantor, arguments,
                       {{"APPDATA", (scratch_ / "appdata").string()},
                        {"VANTOR_ADDIN_DIR", kAddinFolder.string()}});
  }

  std::filesystem::path scratch_;
  std::filesystem::path parts_;
  std::filesystem::path out_;
};

// Lines of the batch's report on stderr that name a finished part.
std::vector<std::string> part_lines(const std::string& err) {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("vantor batch: [", 0) == 0) {
      lines.push_back(line.substr(line.find("] ") + 2));
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_F(BatchCommandTest, EveryPartGetsARowAndOnlyChangedPartsRunAgain) {
  host::occt::PartBuilder good;
  good.plate(60, 40, 10)
      .throughHole(15, 20, 6.6)
      .throughHole(30, 20, 6.6)
      .blindHole(45, 20, 5.035, 8);
  good.exportStep(parts_ / "good.step");
  host::occt::PartBuilder().plate(50, 50, 10).exportStep(parts_ / "sub" / "Blank.STP");
  std::ofstream(parts_ / "sub" / "broken.stp") << "ISO-10303-21;\nHEADER;\nthis is no part\n";
  std::ofstream(parts_ / "notes.txt") << "not a part";
  // The pipe is no file the host can open: it fails at once instead of hanging the batch.
  ASSERT_EQ(::mkfifo((parts_ / "pipe.step").c_str(), 0600), 0);

  const ProgramRun first = batch({"--jobs", "2"});

  EXPECT_EQ(first.exitCode, 1) << first.err;
  EXPECT_THAT(first.err, HasSubstr("vantor: 2 of 4 parts failed: pipe.step, sub/broken.stp\n"));
  const auto summary = nlohmann::json::parse(read_file(out_ / "summary.json"));
  ASSERT_EQ(summary.size(), 4u) << summary.dump(2);
  std::vector<std::string> rows;
  for (const auto& row : summary) {
    rows.push_back(row.at("part").get<std::string>() + " " + row.at("status").get<std::string>());
  }
  EXPECT_THAT(rows, ElementsAre("good.step ok", "pipe.step failed", "sub/Blank.STP no holes",
                                "sub/broken.stp failed"));
  const auto& made = summary[0];
  EXPECT_EQ(made.at("holes").at("simple"), 3);
  EXPECT_EQ(made.at("holes").at("tapped"), 1);
  EXPECT_GT(made.at("operations").get<int>(), 0);
  EXPECT_EQ(made.at("failed_operations"), 0);
  EXPECT_GT(made.at("estimated_seconds").get<double>(), 0.0);
  EXPECT_EQ(made.at("error"), "");
  EXPECT_THAT(summary[3].at("error").get<std::string>(), HasSubstr("broken.stp"));
  // The CSV holds the same rows, a header first.
  const std::string csv = read_file(out_ / "summary.csv");
  EXPECT_THAT(csv, HasSubstr("part,status,holes_simple,holes_counterbore,holes_stepped,"
                             "holes_tapped,holes_partial,operations,failed_operations,"
                             "estimated_seconds,error\n"));
  EXPECT_THAT(csv, HasSubstr("\nsub/Blank.STP,no holes,0,0,0,0,0,"));
  for (const char* file : {"good.nc", "good.svg", "tree.json", "report.txt", "holes.json"}) {
    EXPECT_TRUE(std::filesystem::exists(out_ / "good.step" / file)) << file;
  }
  EXPECT_THAT(read_file(out_ / "good.step" / "good.nc"), HasSubstr("G81"));

  // Nothing changed: nothing runs, the rows stay.
  const ProgramRun again = batch({"--jobs", "2"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_THAT(
      part_lines(again.err),
      ElementsAre("good.step: ok (unchanged, not run again)",
                  ::testing::StartsWith("pipe.step: failed ("),
                  ::testing::StartsWith("sub/Blank.STP: no holes (unchanged, not run again)"),
                  ::testing::StartsWith("sub/broken.stp: failed (unchanged")));
  EXPECT_EQ(nlohmann::json::parse(read_file(out_ / "summary.json")).size(), 4u);

  // Another option makes every part again.
  const ProgramRun other = batch({"--jobs", "2", "--chamfer", "10"});
  EXPECT_THAT(other.err, Not(HasSubstr("unchanged")));
}

// A hole cut open by the part's edge is listed among the holes without a number: the row counts
// it once as partial, from one side or from both its ends, and the batch goes on to the end.
TEST_F(BatchCommandTest, AHoleCutOpenByAnEdgeIsCountedAsPartial) {
  host::occt::PartBuilder()
      .plate(60, 40, 10)
      .throughHole(20, 20, 6.6)
      .throughHole(3, 20, 10)
      .exportStep(parts_ / "edge.step");
  for (const bool every_side : {false, true}) {
    SCOPED_TRACE(every_side ? "--all-sides" : "one setup");
    std::filesystem::remove_all(out_);
    const ProgramRun run =
        every_side ? batch({"--jobs", "1", "--all-sides"}) : batch({"--jobs", "1"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = nlohmann::json::parse(read_file(out_ / "summary.json"));
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].at("status"), "ok");
    EXPECT_EQ(summary[0].at("holes").at("simple"), 1);
    // Seen from the top and from below, it is still one hole.
    EXPECT_EQ(summary[0].at("holes").at("partial"), 1);
  }
}

// A part that runs past its time limit is ended and recorded, and runs again next time although
// nothing changed.
TEST_F(BatchCommandTest, APartPastItsTimeLimitIsRecordedAndRunsAgain) {
  host::occt::PartBuilder()
      .plate(40, 30, 10)
      .throughHole(20, 15, 6.6)
      .exportStep(parts_ / "slow.step");
  for (int run = 0; run < 2; ++run) {
    // Starting the program alone takes longer than 50 ms.
    const ProgramRun batched = batch({"--time-limit", "0.05"});

    EXPECT_EQ(batched.exitCode, 1) << batched.err;
    EXPECT_THAT(batched.err, HasSubstr("vantor: 1 of 1 parts failed: slow.step\n"));
    EXPECT_THAT(batched.err, Not(HasSubstr("unchanged")));
    const auto summary = nlohmann::json::parse(read_file(out_ / "summary.json"));
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].at("status"), "timeout");
    EXPECT_EQ(summary[0].at("error"), "did not finish within its time limit of 0.05 s");
  }
}

// An 8.4 mm counterbore leaves an 8 mm end mill no room for the roughing stock: the roughing
// has no toolpath, and the summary counts it as the tree marks it.
TEST_F(BatchCommandTest, AnOperationWithoutAToolpathIsCountedAsFailed) {
  host::occt::PartBuilder()
      .plate(40, 30, 15)
      .counterbore(20, 15, 8.4, 5, 6.6)
      .exportStep(parts_ / "counterbore.step");

  const ProgramRun run = batch({"--bore", "8,8"});

  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_THAT(run.err, HasSubstr("counterbore.step"));
  const auto summary = nlohmann::json::parse(read_file(out_ / "summary.json"));
  ASSERT_EQ(summary.size(), 1u) << summary.dump(2);
  const auto& row = summary[0];
  EXPECT_EQ(row.at("status"), "failed operations");
  EXPECT_EQ(row.at("failed_operations"), 1);
  EXPECT_GT(row.at("operations").get<int>(), 1);
  EXPECT_THAT(row.at("error").get<std::string>(), HasSubstr("no valid toolpath"));
  const auto tree = nlohmann::json::parse(read_file(out_ / "counterbore.step" / "tree.json"));
  EXPECT_THAT(tree.dump(), HasSubstr("\"toolpath_error\""));
  EXPECT_THAT(read_file(out_ / "summary.csv"),
              HasSubstr("\ncounterbore.step,failed operations,0,1,0,0,0," +
                        std::to_string(row.at("operations").get<int>()) + ",1,"));
}

}  // namespace
}  // namespace vantor::testing
