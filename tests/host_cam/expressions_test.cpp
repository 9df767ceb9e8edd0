// Parameter expressions as the host evaluates them: every expression the add-in's creators
// write, on its strategy, and the expressions the host refuses.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <variant>

#include "cam_fixture.h"

namespace host::cam::testing_support {
namespace {

struct Accepted {
  std::string strategy;
  std::string parameter;
  std::string expression;
  // The typed value: a number in the parameter's unit, a boolean or a choice.
  std::variant<double, bool, std::string> value;
};

void PrintTo(const Accepted& c, std::ostream* out) {
  *out << c.strategy << " " << c.parameter << " = " << c.expression;
}

class AcceptedExpression : public CamTest, public ::testing::WithParamInterface<Accepted> {};

TEST_P(AcceptedExpression, KeepsTheTextAndGivesTheHostsValue) {
  const Accepted& c = GetParam();
  auto made = operations()->createInput(c.strategy);
  auto target = parameter(made, c.parameter);
  ASSERT_NE(target, nullptr);
  target->expression(c.expression);
  EXPECT_EQ(target->expression(), c.expression);
  const auto value = target->value();
  if (const auto* number = std::get_if<double>(&c.value)) {
    const auto real = FloatParameterValue::cast(value);
    ASSERT_NE(real, nullptr);
    EXPECT_DOUBLE_EQ(real->value(), *number);
  } else if (const auto* flag = std::get_if<bool>(&c.value)) {
    const auto boolean = BooleanParameterValue::cast(value);
    ASSERT_NE(boolean, nullptr);
    EXPECT_EQ(boolean->value(), *flag);
  } else {
    const auto choice = ChoiceParameterValue::cast(value);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->value(), std::get<std::string>(c.value));
  }
}

constexpr double kDeg = std::numbers::pi / 180.0;

// Lengths and feeds per revolution in cm, angles in rad, times in s, spindle speeds in rpm,
// feed rates in cm/min.
INSTANTIATE_TEST_SUITE_P(
    CreatorExpressions, AcceptedExpression,
    ::testing::Values(
        // Spot drilling, drilling, tap drills, tapping, chamfers.
        Accepted{"drill", "cycleType", "'drilling'", std::string("drilling")},
        Accepted{"drill", "cycleType", "'deep-drilling'", std::string("deep-drilling")},
        Accepted{"drill", "cycleType", "'right-tapping'", std::string("right-tapping")},
        Accepted{"drill", "cycleType", "'counter-boring'", std::string("counter-boring")},
        Accepted{"drill", "holeMode", "'selection-faces'", std::string("selection-faces")},
        Accepted{"drill", "autoMergeHoleSegments", "true", true},
        Accepted{"drill", "bottomHeight_mode", "'from hole top'", std::string("from hole top")},
        Accepted{"drill", "bottomHeight_mode", "'from hole bottom'",
                 std::string("from hole bottom")},
        Accepted{"drill", "bottomHeight_mode", "'to chamfer width'",
                 std::string("to chamfer width")},
        Accepted{"drill", "bottomHeight_offset", "-1.0 mm", -0.1},
        Accepted{"drill", "bottomHeight_offset", "0 mm", 0.0},
        Accepted{"drill", "drillTipThroughBottom", "true", true},
        Accepted{"drill", "drillTipThroughBottom", "false", false},
        Accepted{"drill", "breakThroughDepth", "0 mm", 0.0},
        Accepted{"drill", "dwellingPeriod", "2 s", 2.0},
        Accepted{"drill", "toChamferWidth", "0.1 mm", 0.01},
        Accepted{"drill", "topHeight_mode", "'from hole top'", std::string("from hole top")},
        Accepted{"drill", "topHeight_offset", "0 mm", 0.0},
        Accepted{"drill", "tool_spindleSpeed", "1061.0", 1061.0},
        Accepted{"drill", "tool_useFeedPerRevolution", "true", true},
        Accepted{"drill", "tool_feedPerRevolution", "0.09 mm", 0.009},
        Accepted{"drill", "tool_feedPlunge", "95.49 mm/min", 9.549},
        // Thread milling.
        Accepted{"thread", "holeMode", "'selection-faces'", std::string("selection-faces")},
        Accepted{"thread", "threadPitch", "0.125 cm", 0.125},
        Accepted{"thread", "threadPitch", "0.06999999999999999 cm", 0.06999999999999999},
        Accepted{"thread", "pitchDiameterOffset", "0.06000000000000005 cm", 0.06000000000000005},
        Accepted{"thread", "pitchDiameterOffset", "0.04999999999999999 cm", 0.04999999999999999},
        Accepted{"thread", "threadingHand", "'right'", std::string("right")},
        Accepted{"thread", "bottomHeight_mode", "'from hole bottom'",
                 std::string("from hole bottom")},
        Accepted{"thread", "bottomHeight_offset", "0 mm", 0.0},
        Accepted{"thread", "topHeight_mode", "'from hole top'", std::string("from hole top")},
        Accepted{"thread", "topHeight_offset", "0 mm", 0.0},
        Accepted{"thread", "doMultiplePasses", "true", true},
        Accepted{"thread", "stepover", "0.5 mm", 0.05},
        Accepted{"thread", "tool_spindleSpeed", "4775.0", 4775.0},
        Accepted{"thread", "tool_feedCutting", "764.0 mm/min", 76.4},
        Accepted{"thread", "tool_feedPlunge", "254.66666666666666 mm/min", 25.466666666666665},
        // Bore milling.
        Accepted{"bore", "holeMode", "'selection-faces'", std::string("selection-faces")},
        Accepted{"bore", "topHeight_mode", "'from hole top'", std::string("from hole top")},
        Accepted{"bore", "topHeight_offset", "0 mm", 0.0},
        Accepted{"bore", "bottomHeight_mode", "'from hole bottom'",
                 std::string("from hole bottom")},
        Accepted{"bore", "bottomHeight_offset", "0 mm", 0.0},
        Accepted{"bore", "tolerance", "0.1 mm", 0.01},
        Accepted{"bore", "useStockToLeave", "true", true},
        Accepted{"bore", "useStockToLeave", "false", false},
        Accepted{"bore", "plungeAngle", "4 deg", 4 * kDeg},
        Accepted{"bore", "tool_spindleSpeed", "4775.0", 4775.0},
        Accepted{"bore", "tool_feedCutting", "764.0 mm/min", 76.4},
        // Units the host converts, and a bare number in the parameter's own unit.
        Accepted{"drill", "bottomHeight_offset", "  0.25 in ", 0.635},
        Accepted{"drill", "bottomHeight_offset", "-2", -2.0},
        Accepted{"drill", "bottomHeight_offset", "1e-05 m", 0.001},
        Accepted{"drill", "dwellingPeriod", "500 ms", 0.5},
        Accepted{"drill", "tool_feedCutting", "10 in/min", 25.4},
        Accepted{"drill", "tool_feedCutting", "12cm/min", 12.0},
        Accepted{"bore", "plungeAngle", "0.5 rad", 0.5}));

struct Refused {
  std::string strategy;
  std::string parameter;
  std::string expression;
};

void PrintTo(const Refused& c, std::ostream* out) {
  *out << c.strategy << " " << c.parameter << " = " << c.expression;
}

class RefusedExpression : public CamTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedExpression, ThrowsNamingParameterAndExpressionAndKeepsTheOldValue) {
  const Refused& c = GetParam();
  auto made = operations()->createInput(c.strategy);
  auto target = parameter(made, c.parameter);
  ASSERT_NE(target, nullptr);
  const std::string before = target->expression();
  try {
    target->expression(c.expression);
    FAIL() << "accepted";
  } catch (const core::HostError& error) {
    EXPECT_NE(error.description().find("'" + c.parameter + "'"), std::string::npos)
        << error.description();
    EXPECT_NE(error.description().find("'" + c.expression + "'"), std::string::npos)
        << error.description();
    EXPECT_EQ(error.where(), "CAMParameter.expression");
  }
  EXPECT_EQ(target->expression(), before);
}

INSTANTIATE_TEST_SUITE_P(
    WrongUnitsUnknownChoicesAndGarbage, RefusedExpression,
    ::testing::Values(
        Refused{"drill", "bottomHeight_offset", "2 s"},
        Refused{"drill", "bottomHeight_offset", "1 mm/min"},
        Refused{"drill", "bottomHeight_offset", "4 deg"},
        Refused{"drill", "dwellingPeriod", "2 mm"},
        Refused{"drill", "tool_spindleSpeed", "1061 mm"},
        Refused{"drill", "tool_feedPlunge", "95.49 mm"}, Refused{"bore", "plungeAngle", "4 mm"},
        Refused{"drill", "cycleType", "'spiral-drilling'"},
        Refused{"drill", "cycleType", "drilling"}, Refused{"drill", "cycleType", "'drilling"},
        Refused{"thread", "threadingHand", "'both'"},
        Refused{"drill", "bottomHeight_mode", "'to chamfer width '"},
        Refused{"bore", "bottomHeight_mode", "'to chamfer width'"},
        Refused{"drill", "autoMergeHoleSegments", "yes"},
        Refused{"drill", "autoMergeHoleSegments", "1"},
        Refused{"drill", "autoMergeHoleSegments", "'true'"},
        Refused{"drill", "toChamferWidth", "abc"}, Refused{"drill", "toChamferWidth", ""},
        Refused{"drill", "toChamferWidth", "0,1 mm"},
        Refused{"drill", "toChamferWidth", "0.1 mm mm"},
        Refused{"drill", "toChamferWidth", "0.1 parsec"}, Refused{"drill", "toChamferWidth", "mm"},
        Refused{"thread", "numberOfStepovers", "1.5"},
        Refused{"thread", "numberOfStepovers", "2 mm"}, Refused{"drill", "holeFaces", "'face1'"}));

TEST_F(CamTest, ChoicesOfferEveryValueTheHostKnows) {
  auto made = operations()->createInput("drill");
  const auto cycles = ChoiceParameterValue::cast(parameter(made, "cycleType")->value());
  for (const char* cycle : {"drilling", "chip-breaking", "deep-drilling", "counter-boring",
                            "right-tapping", "left-tapping", "reaming", "boring"}) {
    EXPECT_NE(std::find(cycles->possibleValues().begin(), cycles->possibleValues().end(), cycle),
              cycles->possibleValues().end())
        << cycle;
  }
  // A value written through the typed value object becomes the expression the host shows.
  cycles->value("chip-breaking");
  EXPECT_EQ(parameter(made, "cycleType")->expression(), "'chip-breaking'");
  EXPECT_THROW(cycles->value("spiral"), core::HostError);
  FloatParameterValue::cast(parameter(made, "bottomHeight_offset")->value())->value(-0.1);
  EXPECT_EQ(parameter(made, "bottomHeight_offset")->expression(), "-0.1 cm");
}

TEST_F(CamTest, DefaultsEvaluateInTheParametersUnits) {
  auto made = operations()->createInput("drill");
  EXPECT_EQ(parameter(made, "cycleType")->expression(), "'drilling'");
  EXPECT_DOUBLE_EQ(
      FloatParameterValue::cast(parameter(made, "clearanceHeight_offset")->value())->value(), 0.5);
  EXPECT_FALSE(
      BooleanParameterValue::cast(parameter(made, "drillTipThroughBottom")->value())->value());
  EXPECT_TRUE(
      CadObjectParameterValue::cast(parameter(made, "holeFaces")->value())->value().empty());
}

TEST_F(CamTest, GeometryTakesFacesOnly) {
  auto made = operations()->createInput("bore");
  const auto faces = CadObjectParameterValue::cast(parameter(made, "circularFaces")->value());
  faces->value({face(11.0), face(6.6)});
  EXPECT_EQ(faces->value().size(), 2u);
  EXPECT_THROW(faces->value({nullptr}), core::HostError);
  EXPECT_THROW(faces->value({body_}), core::HostError);
  EXPECT_EQ(faces->value().size(), 2u);
}

}  // namespace
}  // namespace host::cam::testing_support
