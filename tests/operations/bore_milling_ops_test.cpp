#include <string>
#include <vector>

#include "operations_fixture.h"

namespace vantor {
namespace {

using host::fusion::BRepFace;
using host::occt::PartBuilder;
using ::testing::_;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::StartsWith;
using testing_support::named;
using testing_support::OperationsTest;
using namespace vantor::testing;

class BoreMillingOpsTest : public OperationsTest {
 protected:
  void SetUp() override {
    open_part(PartBuilder()
                  .plate(60, 30, 10)
                  .counterbore(15, 15, 12, 4, 6.6)
                  .counterbore(45, 15, 14, 5, 8));
    records_ = holes();
    ASSERT_EQ(records_.size(), 2u);
    for (const HoleRecord& record : records_) {
      bore_faces_.push_back(record.all_faces.front()->entityToken());
    }
  }
  host::core::ObjectCollection bore(const LibraryPtr& lib, double roughing_mm,
                                    double finishing_mm) {
    return _helper_create_bore_milling_ops(records_, setup_, lib, material_, roughing_mm,
                                           finishing_mm, ui_, top_level());
  }

  std::vector<HoleRecord> records_;
  std::vector<std::string> bore_faces_;
};

TEST_F(BoreMillingOpsTest, EqualDiametersQueryOnceAndRoughBeforeFinishing) {
  const auto lib = library({named(flatEndMill(8), "EM8").withFlutes(2), flatEndMill(10)});
  const std::size_t queries = calls("ToolQuery.execute");
  const std::size_t pumps = host_.driver().doEventsCount();

  const auto ops = bore(lib, 8.0, 8.0);

  EXPECT_EQ(calls("ToolQuery.execute") - queries, 1u);
  EXPECT_EQ(host_.driver().doEventsCount() - pumps, 1u);
  EXPECT_THAT(names(ops), ElementsAre("Roughing (Bore)", "Finishing (Bore)"));
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].strategy, "bore");
  EXPECT_EQ(nodes[0].tool->name, "EM8");
  EXPECT_EQ(nodes[1].tool->name, "EM8");
  EXPECT_EQ(nodes[0].faceTokens, bore_faces_);
  EXPECT_EQ(nodes[1].faceTokens, bore_faces_);
  EXPECT_THAT(
      nodes[0].writtenParameters,
      ElementsAre(Pair("holeMode", "'selection-faces'"), Pair("circularFaces", _),
                  Pair("topHeight_mode", "'from hole top'"), Pair("topHeight_offset", "0 mm"),
                  Pair("bottomHeight_mode", "'from hole bottom'"),
                  Pair("bottomHeight_offset", "0 mm"), Pair("tolerance", "0.1 mm"),
                  Pair("useStockToLeave", "true"), Pair("stockToLeave", "0.2 mm"),
                  Pair("tool_spindleSpeed", "5968.0"), Pair("tool_feedCutting", _),
                  Pair("tool_feedPlunge", _)));
  EXPECT_THAT(
      nodes[1].writtenParameters,
      ElementsAre(Pair("holeMode", "'selection-faces'"), Pair("circularFaces", _),
                  Pair("topHeight_mode", "'from hole top'"), Pair("topHeight_offset", "0 mm"),
                  Pair("bottomHeight_mode", "'from hole bottom'"),
                  Pair("bottomHeight_offset", "0 mm"), Pair("plungeAngle", "4 deg"),
                  Pair("useStockToLeave", "false"), Pair("tool_spindleSpeed", "5968.0"),
                  Pair("tool_feedCutting", _), Pair("tool_feedPlunge", _)));
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(BoreMillingOpsTest, DiametersWithinAMillionthOfACentimetreAreOneEndMill) {
  const auto lib = library({flatEndMill(8)});
  const std::size_t queries = calls("ToolQuery.execute");
  EXPECT_THAT(names(bore(lib, 8.0, 8.0000001)), ElementsAre("Roughing (Bore)", "Finishing (Bore)"));
  EXPECT_EQ(calls("ToolQuery.execute") - queries, 1u);
}

TEST_F(BoreMillingOpsTest, AMissingFinishingEndMillLeavesOutOnlyTheFinishing) {
  const auto lib = library({flatEndMill(8)});
  const std::size_t queries = calls("ToolQuery.execute");
  EXPECT_THAT(names(bore(lib, 8.0, 10.0)), ElementsAre("Roughing (Bore)"));
  EXPECT_EQ(calls("ToolQuery.execute") - queries, 2u);
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(BoreMillingOpsTest, AMissingRoughingEndMillSkipsBoreMillingWithOneWarning) {
  const auto lib = library({flatEndMill(10)});
  EXPECT_EQ(bore(lib, 6.5, 10.0).count(), 0u);
  EXPECT_TRUE(tree().empty());
  EXPECT_THAT(messages(), ElementsAre("Warning: Roughing End Mill \u00F86.50 mm not found in "
                                      "selected library. Skipping Bore Milling."));
}

// The bores are 12 and 14 mm: a finishing end mill finishes only the bores strictly wider than
// it, and one warning names the smallest bore it had to leave.
TEST_F(BoreMillingOpsTest, AFinishingEndMillFinishesOnlyTheBoresItCanEnter) {
  struct Case {
    double finishing_mm;
    std::vector<std::size_t> finished;  // indexes into the bore faces
    std::string warning;                // empty: none
  };
  const std::vector<Case> cases = {
      {10.0, {0, 1}, ""},
      {11.99, {0, 1}, ""},
      {12.0,
       {1},
       "Warning: Finishing End Mill \u00F812.00 mm does not fit the smallest bore (\u00F812.00 "
       "mm). "
       "Skipping Finishing for 1 of 2 bore(s)."},
      {13.0,
       {1},
       "Warning: Finishing End Mill \u00F813.00 mm does not fit the smallest bore (\u00F812.00 "
       "mm). "
       "Skipping Finishing for 1 of 2 bore(s)."},
      {16.0,
       {},
       "Warning: Finishing End Mill \u00F816.00 mm does not fit the smallest bore (\u00F812.00 "
       "mm). "
       "Skipping Finishing for 2 of 2 bore(s)."},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.finishing_mm);
    const auto lib = library({flatEndMill(8), flatEndMill(c.finishing_mm)},
                             "Case" + std::to_string(i) + ".json");
    const std::size_t messages_before = messages().size();
    const std::size_t nodes_before = tree().size();

    const auto ops = bore(lib, 8.0, c.finishing_mm);

    const auto nodes = tree();
    if (c.finished.empty()) {
      EXPECT_THAT(names(ops), ElementsAre("Roughing (Bore)"));
    } else {
      EXPECT_THAT(names(ops), ElementsAre("Roughing (Bore)", "Finishing (Bore)"));
      std::vector<std::string> finished;
      for (const std::size_t index : c.finished) {
        finished.push_back(bore_faces_[index]);
      }
      ASSERT_EQ(nodes.size(), nodes_before + 2);
      EXPECT_EQ(nodes.back().faceTokens, finished);
    }
    EXPECT_EQ(nodes.at(nodes_before).faceTokens, bore_faces_);  // roughing takes every bore
    if (c.warning.empty()) {
      EXPECT_EQ(messages().size(), messages_before);
    } else {
      ASSERT_EQ(messages().size(), messages_before + 1);
      EXPECT_EQ(messages().back(), c.warning);
    }
  }
}

TEST_F(BoreMillingOpsTest, HolesWithoutFacesAreLeftOutOfTheBoreFaces) {
  HoleRecord faceless = records_[0];
  faceless.all_faces.clear();
  records_.insert(records_.begin() + 1, faceless);
  const auto lib = library({flatEndMill(8), flatEndMill(10)});

  const auto ops = bore(lib, 8.0, 10.0);

  EXPECT_EQ(ops.count(), 2u);
  const auto nodes = tree();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].faceTokens, bore_faces_);
  EXPECT_EQ(nodes[1].faceTokens, bore_faces_);
  EXPECT_NEAR(*nodes[1].tool->diameterMm, 10.0, 1e-9);
}

TEST_F(BoreMillingOpsTest, AFailureShowsTheHeadingAndReturnsAnEmptyCollection) {
  const auto lib = library({flatEndMill(8), flatEndMill(10)});
  records_[1].all_faces.front() = nullptr;  // the host refuses a bore face that is no face

  const auto ops = bore(lib, 8.0, 10.0);

  EXPECT_EQ(ops.count(), 0u);
  EXPECT_TRUE(tree().empty());
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_THAT(messages()[0], StartsWith("CAM Operation (Bore Milling) Failed:\n"));
  EXPECT_THAT(messages()[0], HasSubstr("_helper_create_bore_milling_ops"));
}

}  // namespace
}  // namespace vantor
