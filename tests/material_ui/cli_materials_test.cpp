// `vantor materials ...` as a person runs it from a shell: the built program, a temporary
// APPDATA, stdin not a terminal, and the user file it leaves on disk.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;

// The result of one program run; exitCode stays -1 when the process did not exit normally.
struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Wraps text in single quotes, inside which the shell takes every character literally, and turns
// each quote into '\'' (close, escaped quote, reopen); so it's becomes 'it'\''s', and spaces,
// dollar signs and line breaks reach the program unchanged.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// Binary mode, so the bytes come back exactly as written, which the exact file comparisons below
// rely on.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Every test starts from its own scratch folder, so the APPDATA, the user file and the captured
// output never carry over between tests.
class VantorMaterialsTest : public ::testing::Test {
 protected:
  // Where the program keeps the user's materials under the APPDATA it is given; tests read and
  // write this file directly.
  fs::path userFile() const {
    return scratch_.path() / "appdata" / "OstrelTools" / "User_Materials.json";
  }

  // Runs `vantor materials <arguments>` with stdin from /dev/null, so that no question is ever
  // asked on a terminal.
  ProgramRun vantorMaterials(const std::vector<std::string>& arguments) const {
    // env -u drops VANTOR_ADDIN_DIR from the child's environment, so the run does not depend on
    // whether the test runner has it set; VANTOR_CLI names the program to run.
    std::string command =
        "env -u VANTOR_ADDIN_DIR APPDATA=" + shellQuoted((scratch_.path() / "appdata").string()) +
        " " + shellQuoted(VANTOR_CLI) + " materials";
    // Each argument is quoted on its own, so one holding spaces or a line break arrives as a
    // single argument.
    for (const std::string& argument : arguments) {
      command += " " + shellQuoted(argument);
    }
    // Output goes to files rather than a pipe; the next run in the same test overwrites them.
    const fs::path out = scratch_.path() / "out.txt";
    const fs::path err = scratch_.path() / "err.txt";
    command += " </dev/null >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
    // On POSIX std::system returns a wait status, which WIFEXITED and WEXITSTATUS decode.
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
  }

  TempFolder scratch_{"matui-cli"};
};

TEST_F(VantorMaterialsTest, SavingANewMaterialWritesExactlyThisFile) {
  const ProgramRun run =
      vantorMaterials({"save", "Messing \xC3\x9C", "--drill-vc", "20", "--tiers", "4:0.06, 2:0.03",
                       "--tap-vc", "8", "--mill-vc", "100", "--fz", "0.05"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The success message goes to stderr, not stdout.
  EXPECT_NE(run.err.find("Material 'Messing \xC3\x9C' has been saved successfully."),
            std::string::npos)
      << run.err;
  // The exact text pins the four-space indent and that the file ends without a line break.
  EXPECT_EQ(readFile(userFile()),
            "{\n"
            "    \"Messing \\u00dc\": {\n"
            "        \"Drilling\": {\n"
            "            \"Vc\": 20.0,\n"
            "            \"fn_tiers\": [\n"
            "                [\n"
            "                    2.0,\n"
            "                    0.03\n"
            "                ],\n"
            "                [\n"
            "                    4.0,\n"
            "                    0.06\n"
            "                ]\n"
            "            ]\n"
            "        },\n"
            "        \"Tapping\": {\n"
            "            \"Vc\": 8.0,\n"
            "            \"fn_is_pitch\": true\n"
            "        },\n"
            "        \"Milling\": {\n"
            "            \"Vc\": 100.0,\n"
            "            \"fz\": 0.05\n"
            "        }\n"
            "    }\n"
            "}");
}

// One name a line, built-in names included, and no placeholder line from the dialog's list.
TEST_F(VantorMaterialsTest, ListAndShowPrintWhatTheDialogShows) {
  const ProgramRun list = vantorMaterials({"list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out.substr(0, list.out.find('\n')), "17-4 PH");
  EXPECT_TRUE(list.out.ends_with("SS316L (Low Carbon)\nSS400 (Low Carbon Steel)\n")) << list.out;
  EXPECT_EQ(list.out.find("---"), std::string::npos);

  // Built-in values print without a decimal part (175, 2:0.03), as the dialog shows them before
  // any user copy exists.
  const ProgramRun show = vantorMaterials({"show", "AL6061 (Al-Mg-Si)"});
  ASSERT_EQ(show.exitCode, 0) << show.err;
  EXPECT_EQ(show.out,
            "Source: Default (Read-Only)\n"
            "Material Name: AL6061 (Al-Mg-Si) (read-only)\n"
            "Drilling Vc (m/min): 175 m/min\n"
            "Drilling Feed Tiers: 2:0.03, 4:0.07, 6:0.11, 10:0.16, 15:0.23, 20:0.27, 25:0.34, "
            "30:0.4\n"
            "Tapping Vc (m/min): 25 m/min\n"
            "Milling Vc (m/min): 300 m/min\n"
            "Milling Fz (mm/tooth): 0.1 mm\n"
            "Delete/Reset Selected: disabled\n");
}

// Only --fz is given, so the other fields come from the built-in ABS; the saved copy then
// overrides it, which enables Delete/Reset.
TEST_F(VantorMaterialsTest, SavingAListedMaterialKeepsTheFieldsNotGiven) {
  ASSERT_EQ(vantorMaterials({"save", "ABS", "--fz", "0.2"}).exitCode, 0);
  const ProgramRun show = vantorMaterials({"show", "ABS"});
  EXPECT_NE(show.out.find("Source: User (Overriding Default)\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("Drilling Vc (m/min): 225 m/min\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("Milling Fz (mm/tooth): 0.2 mm\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("Delete/Reset Selected: enabled\n"), std::string::npos) << show.out;
}

// Without --yes the confirmation is asked on stdin, which is /dev/null, so it counts as no: exit 0
// and a byte-identical file.
TEST_F(VantorMaterialsTest, DeleteAnswersNoUnlessToldYes) {
  ASSERT_EQ(vantorMaterials({"save", "My Steel"}).exitCode, 0);
  const std::string saved = readFile(userFile());

  const ProgramRun declined = vantorMaterials({"delete", "My Steel"});
  EXPECT_EQ(declined.exitCode, 0) << declined.err;
  EXPECT_NE(declined.err.find("Confirm Deletion"), std::string::npos) << declined.err;
  EXPECT_EQ(readFile(userFile()), saved);

  const ProgramRun confirmed = vantorMaterials({"delete", "My Steel", "--yes"});
  EXPECT_EQ(confirmed.exitCode, 0) << confirmed.err;
  EXPECT_NE(confirmed.err.find("'My Steel' has been deleted/reset."), std::string::npos);
  EXPECT_EQ(confirmed.out, "'My Steel' deleted: it was your own material, not a built-in one\n");
  // Removing the only record leaves an empty object, not a missing file.
  EXPECT_EQ(readFile(userFile()), "{}");
}

// The dialog says "deleted/reset"; the command says which of the two it was.
TEST_F(VantorMaterialsTest, DeletingAnOverrideSaysTheBuiltInIsBack) {
  ASSERT_EQ(vantorMaterials({"save", "ABS", "--fz", "0.2"}).exitCode, 0);
  const ProgramRun reset = vantorMaterials({"delete", "ABS", "--yes"});
  EXPECT_EQ(reset.exitCode, 0) << reset.err;
  EXPECT_EQ(reset.out, "'ABS' reset: your version is deleted, the built-in values apply again\n");
}

// The dialog cannot show these records; the form it leaves is not theirs, so nothing is
// printed and the command fails.
TEST_F(VantorMaterialsTest, ShowingARecordThatIsNotAMappingFails) {
  fs::create_directories(userFile().parent_path());
  std::ofstream(userFile()) << R"({"List": [1, 2], "Number": 5, "Empty": {}})";
  // A list, a number and an empty mapping: the first two fail while the form is filled, the third
  // because nothing would be shown; each exits 1 with empty stdout.
  for (const auto& [name, stderrHolds] : std::vector<std::pair<std::string, std::string>>{
           {"List", "Failed in _mat_mgr_populate_fields:"},
           {"Number", "Failed in _mat_mgr_populate_fields:"},
           {"Empty", "the dialog shows nothing for 'Empty'"}}) {
    const ProgramRun run = vantorMaterials({"show", name});
    EXPECT_EQ(run.exitCode, 1) << name << "\n" << run.err;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_NE(run.err.find(stderrHolds), std::string::npos) << name << "\n" << run.err;
  }
}

// A hand-edited file may put line breaks and control characters into names: the list stays
// one name a line, and nothing reaches the terminal as a control character.
TEST_F(VantorMaterialsTest, NamesArePrintedEscapedOneALine) {
  fs::create_directories(userFile().parent_path());
  // The names are written straight into the file as JSON escapes, bypassing the program's own
  // save.
  std::ofstream(userFile()) << R"({"Line\nBreak": {}, "Tab\tBell\u0007": {}, )"
                            << R"("Red \u001b[31m": {}, "Back\\slash": {}, "Lone \ud800": {}, )"
                            << R"("Next\u0085Line\u2028": {}, "Caf\u00e9": {}})";
  const ProgramRun list = vantorMaterials({"list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  std::vector<std::string> lines;
  std::istringstream stream(list.out);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  // 28 built-in names plus the 7 from the file; any name split by a line break would raise the
  // count.
  EXPECT_EQ(lines.size(), 28u + 7u);
  // Control characters come out as backslash escapes, so the backslash itself is doubled to stay
  // unambiguous, while a plain accented letter passes unchanged.
  for (const std::string expected :
       {"Line\\nBreak", "Tab\\tBell\\x07", "Red \\x1b[31m", "Back\\\\slash", "Lone \\xed\\xa0\\x80",
        "Next\\u0085Line\\u2028", "Caf\xc3\xa9"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  }

  // The argument holds a real line break, which shellQuoted keeps inside the quotes; the error
  // quotes the name in its escaped form.
  const ProgramRun show = vantorMaterials({"show", "Line\nBreak"});
  EXPECT_EQ(show.exitCode, 1) << show.err;  // an empty record: nothing shown
  EXPECT_NE(show.err.find("'Line\\nBreak'"), std::string::npos) << show.err;
}

// Whatever the command prints, on either stream, ends with a line break.
TEST_F(VantorMaterialsTest, EveryOutputEndsWithALineBreak) {
  // Successes, refusals, an unknown name, help and an unknown subcommand: each must print
  // something, and each non-empty stream must end with a line break.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"list"},
                                             {"show", "ABS"},
                                             {"show", "Nope"},
                                             {"save", "Mine", "--tiers", "2:0.03"},
                                             {"save", "Mine", "--tiers", "2:x"},
                                             {"delete", "Mine"},
                                             {"delete", "Mine", "--yes"},
                                             {"delete", "ABS"},
                                             {"--help"},
                                             {"frobnicate"}}) {
    const ProgramRun run = vantorMaterials(arguments);
    SCOPED_TRACE(::testing::PrintToString(arguments));
    EXPECT_TRUE(run.out.empty() || run.out.ends_with('\n')) << run.out;
    EXPECT_TRUE(run.err.empty() || run.err.ends_with('\n')) << run.err;
    EXPECT_FALSE(run.out.empty() && run.err.empty());
  }
}

// A name is found in the list as the add-in would store it: Unicode's spaces around it count
// as spaces, so the built-in material is picked (its values kept) rather than a new one typed.
TEST_F(VantorMaterialsTest, SavingFindsAListedNameTypedWithUnicodeSpaces) {
  // The name arrives wrapped in non-ASCII spaces; once they are trimmed it matches the built-in,
  // whose Drilling Vc of 175 is kept.
  ASSERT_EQ(vantorMaterials({"save",
                             "\xc2\xa0"
                             "AL6061 (Al-Mg-Si)\xe3\x80\x80",
                             "--fz", "0.2"})
                .exitCode,
            0);
  const ProgramRun show = vantorMaterials({"show", "AL6061 (Al-Mg-Si)"});
  EXPECT_NE(show.out.find("Source: User (Overriding Default)\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("Drilling Vc (m/min): 175 m/min\n"), std::string::npos) << show.out;
}

// One refused command: what labels the case in failure messages, stderrHolds is a substring the
// error must contain.
struct RefusedRun {
  const char* what;
  std::vector<std::string> arguments;
  int exitCode;
  const char* stderrHolds;
};

TEST_F(VantorMaterialsTest, RefusalsAndUnknownNamesExitNonZeroAndWriteNothing) {
  // Exit 1 for input the dialog itself refuses (empty name, bad tiers); exit 2 for unknown names,
  // nothing to delete, or a number that does not parse.
  for (const RefusedRun& refused : std::vector<RefusedRun>{
           {"name of spaces", {"save", "   "}, 1, "Material Name cannot be empty."},
           {"bad tier text",
            {"save", "X", "--tiers", "2:0.03,"},
            1,
            "Invalid format in segment: ''."},
           {"unknown material to show", {"show", "Nope"}, 2, "no material named 'Nope'"},
           {"unknown material to delete",
            {"delete", "Nope", "--yes"},
            2,
            "no material named 'Nope'"},
           {"built-in without a user version",
            {"delete", "ABS", "--yes"},
            2,
            "nothing to delete or reset"},
           {"a number that is not one", {"save", "X", "--fz", "fast"}, 2, "fast"}}) {
    const ProgramRun run = vantorMaterials(refused.arguments);
    EXPECT_EQ(run.exitCode, refused.exitCode) << refused.what << "\n" << run.err;
    EXPECT_NE(run.err.find(refused.stderrHolds), std::string::npos) << refused.what << "\n"
                                                                    << run.err;
    // No run in this test writes the file, so any file here would come from the refused command.
    EXPECT_FALSE(fs::exists(userFile())) << refused.what;
  }
}

}  // namespace
}  // namespace vantor::testing
