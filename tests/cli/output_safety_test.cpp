// The files `vantor make` and `vantor search` write: never over an input or each other, never
// half written, and none from a run that did not finish.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "host/occt/part_builder.h"
#include "make_run_fixture.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

RunConditions file_size_limit(std::uint64_t bytes) {
  RunConditions conditions;
  conditions.file_size_limit = bytes;
  return conditions;
}

RunConditions interrupt_when(const std::string& stderr_has) {
  RunConditions conditions;
  conditions.signal_when_stderr_has = stderr_has;
  return conditions;
}

class OutputSafetyTest : public MakeRunTest {
 protected:
  void SetUp() override {
    MakeRunTest::SetUp();
    part_ = two_hole_plate();
    library_ = writeToolLibrary(appdata(), "Shop/Drills.json",
                                {spotDrill(10.0).withNumber(1), drill(6.8).withNumber(2)});
    materials_ = appdata() / "OstrelTools" / "User_Materials.json";
    fs::create_directories(materials_.parent_path());
    std::ofstream(materials_) << "{}\n";
  }

  ProgramRun make(const std::vector<std::string>& more, const RunConditions& conditions = {}) {
    return MakeRunTest::make(part_, "Shop/Drills.json", more, conditions);
  }

  // Every file the run could touch, with its bytes.
  std::map<fs::path, std::string> inputs() const {
    return {{part_, file_text(part_)},
            {library_, file_text(library_)},
            {materials_, file_text(materials_)}};
  }

  fs::path part_;
  fs::path library_;
  fs::path materials_;
};

// Each way to name an input or another output of the run: refused before any work with one
// line naming both files, exit 2, no file written, the inputs as they were.
TEST_F(OutputSafetyTest, AnOutputOverAnInputOrAnotherOutputIsRefusedBeforeAnyWork) {
  fs::create_symlink(part_, scratch_ / "link to part.nc");
  fs::create_hard_link(library_, scratch_ / "hard link to library.svg");
  const std::string out = (scratch_ / "out").string();
  struct Case {
    std::vector<std::string> options;
    std::string first;  // both named in the refusal
    std::string second;
  };
  const std::vector<Case> cases = {
      {{"--post", part_.string()}, "--post", part_.string()},
      {{"--svg", library_.string()}, "--svg", library_.string()},
      {{"--json", materials_.string()}, "--json", materials_.string()},
      {{"--post", (scratch_ / "link to part.nc").string()}, "link to part.nc", part_.string()},
      {{"--svg", (scratch_ / "hard link to library.svg").string()}, "hard link", "Drills.json"},
      {{"--post", out + ".nc", "--svg", scratch_.string() + "/./out.nc"}, "--svg", "--post"},
      {{"--json", out + ".json", "--post", out + ".json"}, "--post", "--json"},
  };
  const auto before = inputs();
  const auto files_before = names_in(scratch_);
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.options));
    const ProgramRun run = make(test.options);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(lines_in(run.err), 1u) << run.err;
    EXPECT_THAT(run.err, HasSubstr(test.first));
    EXPECT_THAT(run.err, HasSubstr(test.second));
    EXPECT_EQ(inputs(), before);
    EXPECT_EQ(names_in(scratch_), files_before);
  }
  const ProgramRun search = vantor({"search", part_.string(), "--svg", part_.string()});
  EXPECT_EQ(search.exitCode, 2);
  EXPECT_EQ(search.out, "");
  EXPECT_THAT(search.err, HasSubstr("--svg '" + part_.string() + "' is the part being read"));
  EXPECT_EQ(inputs(), before);
}

TEST_F(OutputSafetyTest, AnOutputThatCannotBeAFileIsRefusedBeforeAnyWork) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "the file name is empty"},
      {scratch_.string(), "it is a folder"},
      {"/dev/null", "it is not a regular file"},
      {(scratch_ / "no such folder" / "part.nc").string(), "there is no folder"},
  };
  for (const auto& [file, says] : cases) {
    for (const char* option : {"--post", "--json"}) {
      SCOPED_TRACE(std::string(option) + " '" + file + "'");
      const ProgramRun run = make({option, file});
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(lines_in(run.err), 1u) << run.err;
      EXPECT_THAT(run.err, HasSubstr(says));
    }
  }
  EXPECT_TRUE(fs::exists("/dev/null") && !fs::is_regular_file("/dev/null"));
}

// An existing program is replaced whole: through a link (the link stays, its target gets the
// program), with its permissions, and without a temporary file left beside it.
TEST_F(OutputSafetyTest, AnExistingOutputIsReplacedWholeThroughALink) {
  fs::create_directories(scratch_ / "programs");
  const fs::path target = scratch_ / "programs" / "plate.nc";
  std::ofstream(target) << "old program\n";
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::path link = scratch_ / "current.nc";
  fs::create_symlink(target, link);

  const ProgramRun run = make({"--post", link.string()});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(link));
  const std::string program = file_text(target);
  EXPECT_THAT(program, StartsWith("%\n"));
  EXPECT_THAT(program, HasSubstr("M30\n%\n"));
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(names_in(scratch_ / "programs"), std::set<std::string>{"plate.nc"});
}

// A disk that fills up while a file is written (here a file size limit the JSON tree crosses
// and the smaller program does not): the old tree stays as it was, no temporary file is left,
// one line says why with the system's reason.
TEST_F(OutputSafetyTest, AWriteThatFailsLeavesTheOldFileAndNoTemporary) {
  fs::create_directories(scratch_ / "programs");
  const fs::path program = scratch_ / "programs" / "plate.nc";
  const fs::path tree = scratch_ / "programs" / "plate.json";
  std::ofstream(tree) << "old tree\n";

  const ProgramRun run =
      make({"--json", tree.string(), "--post", program.string()}, file_size_limit(1500));

  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_THAT(run.err, HasSubstr("vantor: cannot write '" + tree.string() + "': File too large\n"));
  EXPECT_EQ(file_text(tree), "old tree\n");
  EXPECT_THAT(file_text(program), StartsWith("%\n"));
  EXPECT_EQ(names_in(scratch_ / "programs"), (std::set<std::string>{"plate.json", "plate.nc"}));
}

// Ctrl-C while the toolpaths are generated: the operations stay in the setup, but no program,
// map or JSON is written, and stderr says so. With every side, the setups after the one that was
// cancelled are not made.
TEST_F(OutputSafetyTest, ACancelledRunWritesNothing) {
  host::occt::PartBuilder many;
  many.plate(400.0, 400.0, 20.0);
  for (int i = 0; i < 30; ++i) {
    for (int j = 0; j < 30; ++j) {
      many.throughHole(10.0 + 12.5 * i, 10.0 + 12.5 * j, 6.8);
    }
  }
  // A blind hole from each side: every side needs a setup of its own.
  many.holeFromBelow(395.0, 395.0, 6.8, 10.0).blindHole(395.0, 5.0, 6.8, 10.0);
  const fs::path part = scratch_ / "many holes.step";
  many.exportStep(part);

  for (const bool every_side : {false, true}) {
    SCOPED_TRACE(every_side ? "--all-sides" : "one setup");
    const fs::path programs = scratch_ / (every_side ? "sides" : "programs");
    fs::create_directories(programs);
    std::vector<std::string> options{"--post", (programs / "p.nc").string(),
                                     "--svg",  (programs / "p.svg").string(),
                                     "--json", (programs / "p.json").string()};
    if (every_side) {
      options.push_back("--all-sides");
    }
    const ProgramRun run =
        MakeRunTest::make(part, "Shop/Drills.json", options, interrupt_when("[progress shown]"));

    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_THAT(run.err,
                HasSubstr("the run was cancelled; no program, map, sheet or JSON was written\n"));
    EXPECT_THAT(names_in(programs), IsEmpty());
    EXPECT_EQ(run.err.find("[progress shown]"), run.err.rfind("[progress shown]")) << run.err;
    if (every_side) {
      EXPECT_THAT(run.err, HasSubstr("vantor: cancelled; the setups after "));
      EXPECT_THAT(run.err, HasSubstr(" were not made\n"));
    }
  }
}

TEST_F(OutputSafetyTest, ARunWithoutOperationsWritesNothing) {
  const fs::path plain = scratch_ / "plain.step";
  host::occt::PartBuilder().plate(50.0, 30.0, 8.0).exportStep(plain);
  fs::create_directories(scratch_ / "programs");

  const ProgramRun run = MakeRunTest::make(plain, "Shop/Drills.json",
                                           {"--post", (scratch_ / "programs" / "p.nc").string()});

  EXPECT_THAT(run.out, StartsWith("Setup1\n  (no operations)\n"));
  EXPECT_THAT(run.err,
              HasSubstr("no operations were created; no program, map, sheet or JSON was written"));
  EXPECT_THAT(names_in(scratch_ / "programs"), IsEmpty());
}

}  // namespace
}  // namespace vantor::testing
