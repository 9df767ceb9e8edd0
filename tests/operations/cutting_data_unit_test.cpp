// Cutting data on stand-in inputs and tools, for what the simulated host cannot produce: the
// feed-tier lookup on malformed tiers, an input without feed-per-revolution parameters, an rpm
// that lies exactly halfway, a flute lookup that fails, material values of the wrong kind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "fake_cam.h"
#include "host/sim/sim_host.h"
#include "vantor/operations/operations.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using testing_support::fake_tool;
using testing_support::FakeInput;
using testing_support::FakeInteger;
using testing_support::FakeParameter;

MaterialTable json(const char* text) {
  return MaterialTable::parse(text);
}

class FeedTierTest : public ::testing::Test {
 protected:
  host::sim::SimHost host_;
};

TEST_F(FeedTierTest, FirstTierWhoseLimitHoldsTheDiameterElseTheLast) {
  const MaterialTable tiers = json("[[2, 0.03], [4, 0.06], [6, 0.09]]");
  EXPECT_EQ(_get_feed_for_dia(tiers, 0.5), 0.03);
  EXPECT_EQ(_get_feed_for_dia(tiers, 4.0), 0.06);  // a limit belongs to its tier
  EXPECT_EQ(_get_feed_for_dia(tiers, 4.01), 0.09);
  EXPECT_EQ(_get_feed_for_dia(tiers, 12.0), 0.09);  // larger than every limit: last tier
  // The tiers are read as stored, not sorted.
  EXPECT_EQ(_get_feed_for_dia(json("[[6, 0.09], [2, 0.03]]"), 1.0), 0.09);
  EXPECT_EQ(_get_feed_for_dia(json("[[6, 1]]"), 3.0), 1.0);
  EXPECT_EQ(_get_feed_for_dia(json("[]"), 3.0), 0.1);
  EXPECT_THAT(host_.driver().consoleLines(), IsEmpty());
}

TEST_F(FeedTierTest, MalformedTiersGiveTheDefaultFeedAndOneConsoleLineEach) {
  const char* malformed[] = {
      "[[2, 0.03], [4, 0.06, 9], [6, 0.09]]",  // a tier of three values
      "[[2, 0.03], [\"4\", 0.06]]",            // a limit that is not a number
      "[[2]]",                                 // a tier of one value
      "[5]",                                   // a tier that is not a pair at all
      "{\"4\": 0.06}",                         // not a list of tiers
      "[[4, \"fast\"]]",                       // a feed that is not a number
  };
  for (const char* tiers : malformed) {
    SCOPED_TRACE(tiers);
    host_.driver().clearRecords();
    EXPECT_EQ(_get_feed_for_dia(json(tiers), 5.0), 0.1);
    ASSERT_EQ(host_.driver().consoleLines().size(), 1u);
    EXPECT_THAT(host_.driver().consoleLines()[0], StartsWith("Error in _get_feed_for_dia: "));
  }
  EXPECT_THAT(host_.driver().messageTexts(), IsEmpty());
}

class CuttingDataUnitTest : public ::testing::Test {
 protected:
  // An input offering the parameters named, as written by the add-in afterwards.
  std::shared_ptr<FakeInput> input(std::initializer_list<const char*> names) {
    auto opIn = std::make_shared<FakeInput>();
    for (const char* name : names) {
      opIn->fakeParameters()->add(name);
    }
    return opIn;
  }
  static std::string expression(const std::shared_ptr<FakeInput>& opIn, const char* name) {
    return opIn->parameters()->itemByName(name)->expression();
  }
  std::vector<std::string> messages() { return host_.driver().messageTexts(); }

  host::sim::SimHost host_;
  UiPtr ui_ = host_.userInterface();
};

TEST_F(CuttingDataUnitTest, DrillingWithoutFeedPerRevolutionWritesThePlungeFeed) {
  const auto opIn = input({"tool_spindleSpeed", "tool_feedPlunge", "tool_feedCutting"});
  _apply_feeds_and_speeds(opIn, fake_tool("D6", 0.6),
                          json(R"({"Drilling": {"Vc": 20, "fn_tiers": [[6, 0.09]]}})"), "Drilling",
                          ui_);
  EXPECT_EQ(expression(opIn, "tool_spindleSpeed"), "1061.0");
  EXPECT_EQ(expression(opIn, "tool_feedPlunge"), "95.49 mm/min");
  EXPECT_EQ(expression(opIn, "tool_feedCutting"), "");  // no other feed is written
  // Only one of the two feed-per-revolution parameters is not enough either.
  const auto half = input({"tool_spindleSpeed", "tool_feedPerRevolution", "tool_feedPlunge"});
  _apply_feeds_and_speeds(half, fake_tool("D6", 0.6),
                          json(R"({"Drilling": {"Vc": 20, "fn_tiers": [[6, 0.09]]}})"), "Drilling",
                          ui_);
  EXPECT_EQ(expression(half, "tool_feedPerRevolution"), "");
  EXPECT_EQ(expression(half, "tool_feedPlunge"), "95.49 mm/min");
  EXPECT_THAT(messages(), IsEmpty());
}

// A cutting speed (m/min) for which a tool of `diameter_cm` turns at exactly `rpm` before
// rounding; NaN when no double gives it.
double cutting_speed_for_exact_rpm(double rpm, double diameter_cm) {
  const auto rpm_of = [&](double vc) {
    return (vc * 1000) / (std::numbers::pi * (diameter_cm * 10.0));
  };
  double vc = rpm * std::numbers::pi * (diameter_cm * 10.0) / 1000;
  for (int step = 0; step < 4096 && rpm_of(vc) != rpm; ++step) {
    vc = std::nextafter(vc, rpm_of(vc) < rpm ? INFINITY : 0.0);
  }
  return rpm_of(vc) == rpm ? vc : NAN;
}

TEST_F(CuttingDataUnitTest, HalfwaySpindleSpeedsRoundToTheEvenNeighbour) {
  for (const auto& [exact, rounded] :
       {std::pair{2500.5, "2500.0"}, {2501.5, "2502.0"}, {1061.5, "1062.0"}, {1062.5, "1062.0"}}) {
    SCOPED_TRACE(exact);
    const double vc = cutting_speed_for_exact_rpm(exact, 0.6);
    ASSERT_FALSE(std::isnan(vc));
    MaterialTable material;
    material["Tapping"]["Vc"] = vc;
    const auto opIn = input({"tool_spindleSpeed"});
    _apply_feeds_and_speeds(opIn, fake_tool("T", 0.6), material, "Tapping", ui_);
    EXPECT_EQ(expression(opIn, "tool_spindleSpeed"), rounded);
  }
}

TEST_F(CuttingDataUnitTest, AFailingFluteLookupIsReportedAndLeavesTheSpindleSpeed) {
  auto tool = fake_tool("EM10", 1.0);
  tool->fakeParameters()->failing_name = "tool_numberOfFlutes";
  const auto opIn = input({"tool_spindleSpeed", "tool_feedCutting", "tool_feedPlunge"});
  _apply_feeds_and_speeds(opIn, tool, json(R"({"Milling": {"Vc": 150, "fz": 0.08}})"), "Milling",
                          ui_);
  EXPECT_EQ(expression(opIn, "tool_spindleSpeed"), "4775.0");
  EXPECT_EQ(expression(opIn, "tool_feedCutting"), "");
  EXPECT_EQ(expression(opIn, "tool_feedPlunge"), "");
  EXPECT_THAT(messages(), ElementsAre("Error accessing 'tool_numberOfFlutes' parameter for tool "
                                      "'EM10':\nparameter table locked"));
}

TEST_F(CuttingDataUnitTest, NegativeFluteCountIsShownAsReadAndFedAsTwoFlutes) {
  auto tool = fake_tool("EM10", 1.0);
  tool->fakeParameters()->add("tool_numberOfFlutes", std::make_shared<FakeInteger>(-3));
  const auto opIn = input({"tool_spindleSpeed", "tool_feedCutting", "tool_feedPlunge"});
  _apply_feeds_and_speeds(opIn, tool, json(R"({"Milling": {"Vc": 150, "fz": 0.08}})"), "Milling",
                          ui_);
  EXPECT_EQ(expression(opIn, "tool_feedCutting"), "764.0 mm/min");
  EXPECT_THAT(messages(),
              ElementsAre("Warning: Tool 'EM10' has -3 flutes.\nDefaulting to 2 flutes."));
}

TEST_F(CuttingDataUnitTest, NumbersKeepTheirKindInExpressions) {
  const auto opIn =
      input({"tool_spindleSpeed", "tool_useFeedPerRevolution", "tool_feedPerRevolution"});
  _apply_feeds_and_speeds(opIn, fake_tool("D6", 0.6),
                          json(R"({"Drilling": {"Vc": 20, "fn_tiers": [[6, 1]]}})"), "Drilling",
                          ui_);
  EXPECT_EQ(expression(opIn, "tool_feedPerRevolution"), "1 mm");
  EXPECT_EQ(expression(opIn, "tool_spindleSpeed"), "1061.0");
}

TEST_F(CuttingDataUnitTest, SilentReturnsWriteNothingAndShowNothing) {
  const char* materials[][2] = {
      {R"({"Milling": {"Vc": 150}})", "Tapping"},                 // no entry for the kind
      {R"({"Tapping": {}})", "Tapping"},                          // an empty entry
      {R"({"Tapping": null})", "Tapping"},                        // nothing under the kind
      {R"({"Tapping": {"fn_is_pitch": true}})", "Tapping"},       // no Vc
      {R"({"Tapping": {"Vc": 0}})", "Tapping"},                   // Vc 0
      {R"({"Tapping": {"Vc": -20.5}})", "Tapping"},               // negative Vc
      {R"({"Drilling": {"Vc": 20, "fn_tiers": []}})", "Boring"},  // a kind nobody passes
  };
  for (const auto& [material, kind] : materials) {
    SCOPED_TRACE(material);
    const auto opIn = input({"tool_feedCutting", "tool_feedPlunge"});
    _apply_feeds_and_speeds(opIn, fake_tool("D6", 0.6), json(material), kind, ui_);
    EXPECT_EQ(expression(opIn, "tool_feedPlunge"), "");
  }
  // A tool of diameter 0 gets nothing either.
  const auto opIn = input({"tool_spindleSpeed"});
  _apply_feeds_and_speeds(opIn, fake_tool("D0", 0.0), json(R"({"Tapping": {"Vc": 20}})"), "Tapping",
                          ui_);
  EXPECT_EQ(expression(opIn, "tool_spindleSpeed"), "");
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(CuttingDataUnitTest, MaterialValuesOfTheWrongKindAreReportedOnce) {
  const char* materials[][2] = {
      {R"({"Drilling": "fast"})", "Drilling"},
      {R"({"Drilling": {"Vc": "20"}})", "Drilling"},
      {R"({"Milling": {"Vc": 150, "fz": [0.08]}})", "Milling"},
      {R"(["Drilling"])", "Drilling"},
  };
  for (const auto& [material, kind] : materials) {
    SCOPED_TRACE(material);
    host_.driver().clearRecords();
    const auto opIn = input({"tool_spindleSpeed"});
    _apply_feeds_and_speeds(opIn, fake_tool("D6", 0.6), json(material), kind, ui_);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0], StartsWith("CAM Operation (Apply Feeds/Speeds) Failed:\n"));
    EXPECT_THAT(messages()[0], HasSubstr("_apply_feeds_and_speeds"));
  }
}

}  // namespace
}  // namespace vantor
