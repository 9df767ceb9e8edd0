// Damaged copies of real parts (entities dropped, bytes flipped, references dangling or cyclic,
// numbers out of range, files cut, parentheses nested deep, a huge list): every import ends
// with a model, a partial model or a StepImportError naming the file, and the process carries on
// importing good files afterwards. tests/occt/mutate_step_main.cpp makes the large corpus.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>

#include "geometry_queries.h"
#include "host/occt/part_builder.h"
#include "host/occt/step_import.h"
#include "mutation_parts.h"
#include "step_mutations.h"

namespace occt_test {
namespace {

// Each part's copies: every kind of damage three times.
constexpr int COPIES_PER_PART = 36;
constexpr std::uint64_t SEED = 20261214;
// Far above what these small parts take; only a copy that makes the translation spin meets it.
constexpr std::chrono::seconds TIME_LIMIT{20};

TEST(MutatedStepFiles, EveryImportEndsCleanlyAndTheNextGoodImportWorks) {
  TempFolder folder;
  std::map<std::string, int> outcomes;
  for (const std::filesystem::path& part : writeMutationParts(folder.path())) {
    const std::string original = readText(part);
    const auto mutations = mutateStep(original, SEED, COPIES_PER_PART);
    for (std::size_t n = 0; n < mutations.size(); ++n) {
      const std::filesystem::path file = folder.file(
          part.stem().string() + "." + std::to_string(n) + "." + mutations[n].kind + ".stp");
      std::ofstream(file, std::ios::binary) << mutations[n].text;
      try {
        const host::occt::ImportedModel model = host::occt::importStep(file, TIME_LIMIT);
        ++outcomes[model.skipped.empty() ? "model" : "partial"];
      } catch (const host::occt::StepImportError& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        ++outcomes["error"];
      } catch (const std::exception& error) {
        ADD_FAILURE() << file << " (" << mutations[n].kind << "): " << error.what();
      }
    }
    // The damaged files leave nothing behind that spoils the next import.
    EXPECT_EQ(host::occt::importStep(part).models.empty(), false) << part;
  }
  EXPECT_GT(outcomes["error"], 0);
  EXPECT_GT(outcomes["model"] + outcomes["partial"], 0);
}

// The reader skips a word where a number belongs and leaves the number undefined: the pcurve of
// an edge whose direction came out that way made the translation loop until the time limit.
TEST(MutatedStepFiles, AWordInPlaceOfANumberIsAnErrorNamingIt) {
  TempFolder folder;
  const std::filesystem::path part = folder.file("plate.stp");
  host::occt::PartBuilder().plate(60.0, 40.0, 10.0).throughHole(15.0, 20.0, 6.0).exportStep(part);
  const std::string original = readText(part);
  // The first direction in a face's parameter plane (two ratios).
  const std::string planeDirection = "DIRECTION('',(1.,0.))";
  const std::size_t at = original.find(planeDirection);
  ASSERT_NE(at, std::string::npos);
  const std::size_t number = at + std::string("DIRECTION('',(").size();

  const struct {
    const char* replacement;
    const char* named;
  } cases[] = {{"INF", "INF"}, {"NAN", "NAN"}, {"-INF", "-INF"}, {"1.#INF", "#INF"}};
  for (const auto& test : cases) {
    std::string text = original;
    text.replace(number, 2, test.replacement);
    const std::filesystem::path file = folder.file(std::string("plate.") + test.named + ".stp");
    writeText(file, text);
    try {
      host::occt::importStep(file);
      ADD_FAILURE() << test.replacement << ": imported";
    } catch (const host::occt::StepImportError& error) {
      EXPECT_EQ(error.what(), "Cannot import STEP file \"" + file.string() + "\": the word " +
                                  test.named + " stands where a value should be.");
    }
  }
}

// A line whose point lies at the edge of what a double holds: OpenCASCADE translates it, but
// the shape it makes cannot be read back. The error is one line a person can read, without the
// addresses of OpenCASCADE's printout of the failure (they differ from run to run).
TEST(MutatedStepFiles, AShapeThatCannotBeReadBackIsAOneLineError) {
  TempFolder folder;
  const std::filesystem::path part = folder.file("plate.stp");
  host::occt::PartBuilder().plate(60.0, 40.0, 10.0).throughHole(15.0, 20.0, 6.0).exportStep(part);
  std::string text = readText(part);
  // The point of the first edge's line: "#L = LINE('',#P,#V)" and then "#P = CARTESIAN_POINT".
  const std::size_t line = text.find("= LINE('',#");
  ASSERT_NE(line, std::string::npos);
  const std::size_t id = line + std::string("= LINE('',").size();
  const std::string point = text.substr(id, text.find(',', id) - id) + " = CARTESIAN_POINT('',(";
  const std::size_t at = text.find(point);
  ASSERT_NE(at, std::string::npos);
  const std::size_t number = at + point.size();
  text.replace(number, text.find(',', number) - number, "1.7E308");
  const std::filesystem::path file = folder.file("plate.huge.stp");
  writeText(file, text);
  try {
    host::occt::importStep(file);
    ADD_FAILURE() << "imported";
  } catch (const host::occt::StepImportError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("cannot be read"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_EQ(message.find("0x"), std::string::npos) << message;
  }
}
}  // namespace
}  // namespace occt_test
