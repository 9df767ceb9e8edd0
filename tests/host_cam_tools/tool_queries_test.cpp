// Tool queries on a library written in the host's format, made through host/api as the add-in
// makes them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "library_fixture.h"

namespace host::cam::testing {
namespace {

using core::ValueInput;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vantor::testing::drill;
using vantor::testing::flatEndMill;
using vantor::testing::holder;
using vantor::testing::spotDrill;
using vantor::testing::tapRightHand;
using vantor::testing::threadMill;
using vantor::testing::ToolEntry;

using Criteria = std::vector<std::pair<std::string, ValueInput>>;

ValueInput text(const std::string& value) {
  return ValueInput::createByString(value);
}
ValueInput cm(double value) {
  return ValueInput::createByReal(value);
}

std::int64_t toolNumber(const Ptr<Tool>& tool) {
  const auto parameter = tool->parameters()->itemByName("tool_number");
  return IntegerParameterValue::cast(parameter->value())->value();
}

// The numbers of the tools a query finds, in the order found.
std::vector<std::int64_t> find(const Ptr<ToolLibrary>& library, const Criteria& criteria) {
  const auto query = library->createQuery();
  for (const auto& [name, value] : criteria) {
    query->criteria()->add(name, value);
  }
  std::vector<std::int64_t> numbers;
  for (const auto& result : query->execute()) {
    numbers.push_back(toolNumber(result->tool()));
  }
  return numbers;
}

// A shop library: metric and inch tools of every kind the Hole Maker uses, holders between them.
class ToolQueryTest : public LibraryFixture {
 protected:
  void SetUp() override {
    ToolEntry probe = drill(6.8);  // a probe whose stylus is as thick as a tap drill
    probe.type = "probe";
    const std::vector<ToolEntry> tools = {
        holder("SK30 ER32"),
        drill(6.8),
        spotDrill(12),
        drill(6.9),
        drill(0.25).inches(),
        tapRightHand(8, 1.25),
        tapRightHand(8, 1.0),
        threadMill(4.8).pitchRange(0.5, 1.0),
        flatEndMill(8),
        drill(6.8),
        probe,
        holder("BT30 ER16"),
        tapRightHand(0.25, 0.05).inches(),  // 1/4-20 UNC
        threadMill(6).withPitch(1.5),
        spotDrill(6),
        flatEndMill(6.35),
        drill(0.201).inches(),  // number 7 drill
        drill(5.1),
    };
    // Each tool's number is its place in the library.
    std::vector<ToolEntry> numbered;
    for (const ToolEntry& tool : tools) {
      numbered.push_back(ToolEntry(tool).withNumber(static_cast<int>(numbered.size())));
    }
    write("Shop/Mixed.json", numbered);
    library = openLocal("Shop/Mixed.json");
    ASSERT_NE(library, nullptr);
  }

  Ptr<ToolLibrary> library;
};

TEST_F(ToolQueryTest, TypeMatchesTheTypeTextExactlyInLibraryOrder) {
  EXPECT_THAT(find(library, {{"tool_type", text("drill")}}), ElementsAre(1, 3, 4, 9, 16, 17));
  EXPECT_THAT(find(library, {{"tool_type", text("spot drill")}}), ElementsAre(2, 14));
  EXPECT_THAT(find(library, {{"tool_type", text("tap right hand")}}), ElementsAre(5, 6, 12));
  EXPECT_THAT(find(library, {{"tool_type", text("flat end mill")}}), ElementsAre(8, 15));
  EXPECT_THAT(find(library, {{"tool_type", text("Drill")}}), IsEmpty());
  EXPECT_THAT(find(library, {{"tool_type", text("drill ")}}), IsEmpty());
  EXPECT_THAT(find(library, {{"tool_type", text("holder")}}), ElementsAre(0, 11));
}

TEST_F(ToolQueryTest, DiameterMeetsTheSameSizeInEitherUnitButNotTheNextSize) {
  // 6.8 mm drills only; the 6.9 mm drill and the 6.8 mm probe stay out.
  EXPECT_THAT(find(library, {{"tool_diameter", cm(0.68)}}), ElementsAre(1, 9));
  EXPECT_THAT(find(library, {{"tool_diameter", cm(0.69)}}), ElementsAre(3));
  // A 6.35 mm hole meets the 0.25 in drill and tap and the 6.35 mm end mill.
  EXPECT_THAT(find(library, {{"tool_diameter", cm(0.635)}}), ElementsAre(4, 12, 15));
  EXPECT_THAT(find(library, {{"tool_diameter", cm(0.25 * 2.54)}}), ElementsAre(4, 12, 15));
  // Within 2 µm still the same size; 5 µm off is another one.
  EXPECT_THAT(find(library, {{"tool_diameter", cm(0.68 + 0.00019)}}), ElementsAre(1, 9));
  EXPECT_THAT(find(library, {{"tool_diameter", cm(0.68 - 0.00019)}}), ElementsAre(1, 9));
  EXPECT_THAT(find(library, {{"tool_diameter", cm(0.68 + 0.0005)}}), IsEmpty());
  // The number 7 drill (0.201 in = 5.1054 mm) and the 5.1 mm drill stay apart.
  EXPECT_THAT(find(library, {{"tool_diameter", cm(0.51)}}), ElementsAre(17));
  EXPECT_THAT(find(library, {{"tool_diameter", cm(0.51054)}}), ElementsAre(16));
}

TEST_F(ToolQueryTest, PitchMeetsASinglePitchOrAnyPitchInsideAThreadMillsRange) {
  EXPECT_THAT(find(library, {{"tool_threadPitch", cm(0.125)}}), ElementsAre(5));
  EXPECT_THAT(find(library, {{"tool_threadPitch", cm(0.1)}}), ElementsAre(6, 7));
  EXPECT_THAT(find(library, {{"tool_threadPitch", cm(0.05)}}), ElementsAre(7));
  EXPECT_THAT(find(library, {{"tool_threadPitch", cm(0.08)}}), ElementsAre(7));
  EXPECT_THAT(find(library, {{"tool_threadPitch", cm(0.15)}}), ElementsAre(13));
  EXPECT_THAT(find(library, {{"tool_threadPitch", cm(0.049)}}), IsEmpty());
  EXPECT_THAT(find(library, {{"tool_threadPitch", cm(0.1 + 0.00015)}}), ElementsAre(6, 7));
  EXPECT_THAT(find(library, {{"tool_threadPitch", cm(0.1005)}}), IsEmpty());
  EXPECT_THAT(find(library, {{"tool_threadPitch", cm(0.11)}}), IsEmpty());
  // 20 threads per inch (1.27 mm) is not M8's 1.25 mm.
  EXPECT_THAT(find(library, {{"tool_threadPitch", cm(0.127)}}), ElementsAre(12));
}

TEST_F(ToolQueryTest, CombinedCriteriaMeetEveryOne) {
  EXPECT_THAT(find(library, {{"tool_type", text("drill")}, {"tool_diameter", cm(0.68)}}),
              ElementsAre(1, 9));
  EXPECT_THAT(find(library, {{"tool_type", text("spot drill")}, {"tool_diameter", cm(0.6)}}),
              ElementsAre(14));
  EXPECT_THAT(find(library, {{"tool_type", text("tap right hand")},
                             {"tool_diameter", cm(0.8)},
                             {"tool_threadPitch", cm(0.125)}}),
              ElementsAre(5));
  EXPECT_THAT(find(library, {{"tool_type", text("tap right hand")},
                             {"tool_diameter", cm(0.8)},
                             {"tool_threadPitch", cm(0.15)}}),
              IsEmpty());
  EXPECT_THAT(find(library, {{"tool_type", text("thread mill")}, {"tool_threadPitch", cm(0.1)}}),
              ElementsAre(7));
  EXPECT_THAT(find(library, {{"tool_type", text("flat end mill")}, {"tool_diameter", cm(0.8)}}),
              ElementsAre(8));
}

TEST_F(ToolQueryTest, HoldersAndProbesMeetNoCuttingCriterion) {
  EXPECT_THAT(find(library, {{"tool_type", text("probe")}}), ElementsAre(10));
  EXPECT_THAT(find(library, {{"tool_type", text("probe")}, {"tool_diameter", cm(0.68)}}),
              IsEmpty());
  // Without criteria every entry comes back, holders included, in library order.
  EXPECT_THAT(find(library, {}),
              ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17));
  EXPECT_EQ(library->count(), 18u);
  EXPECT_EQ(library->item(18), nullptr);
}

TEST_F(ToolQueryTest, QueriesHandOutTheLibrarysOwnToolObjects) {
  const auto first = library->createQuery();
  first->criteria()->add("tool_diameter", cm(0.68));
  const auto second = library->createQuery();
  second->criteria()->add("tool_type", text("drill"));
  EXPECT_EQ(first->execute().at(0)->tool(), second->execute().at(0)->tool());
  EXPECT_EQ(first->execute().at(0)->tool(), library->item(1));
}

TEST_F(ToolQueryTest, AddingACriterionAgainReplacesItsValue) {
  const auto query = library->createQuery();
  EXPECT_TRUE(query->criteria()->add("tool_type", text("spot drill")));
  EXPECT_TRUE(query->criteria()->add("tool_diameter", cm(1.2)));
  EXPECT_TRUE(query->criteria()->add("tool_type", text("drill")));
  EXPECT_FALSE(query->criteria()->add("", text("drill")));
  ASSERT_EQ(query->criteria()->count(), 2u);
  std::string name;
  ValueInput value;
  ASSERT_TRUE(query->criteria()->getByIndex(0, name, value));
  EXPECT_EQ(name, "tool_type");
  EXPECT_EQ(value.stringValue(), "drill");
  EXPECT_FALSE(query->criteria()->getByIndex(2, name, value));
  EXPECT_THAT(query->execute(), IsEmpty());  // no 12 mm drill
}

TEST_F(ToolQueryTest, UnknownCriteriaAndValuesOfTheWrongKindAreHostErrors) {
  const std::vector<std::pair<std::string, ValueInput>> refused = {
      {"tool_flavour", text("drill")},
      {"tool_numberOfFlutes", cm(2)},
      {"tool_type", cm(0.68)},
      {"tool_type", ValueInput::createByBoolean(true)},
      {"tool_diameter", text("6.8 mm")},
      {"tool_threadPitch", text("1.25")},
      {"tool_diameter", cm(std::numeric_limits<double>::quiet_NaN())},
      {"tool_diameter", cm(std::numeric_limits<double>::infinity())},
  };
  for (const auto& [name, value] : refused) {
    SCOPED_TRACE(name);
    const auto query = library->createQuery();
    query->criteria()->add("tool_type", text("drill"));
    query->criteria()->add(name, value);
    try {
      query->execute();
      ADD_FAILURE() << "no HostError";
    } catch (const core::HostError& error) {
      EXPECT_EQ(error.where(), "ToolQuery.execute");
      EXPECT_NE(error.description().find(name), std::string::npos) << error.description();
    }
  }
}

TEST_F(ToolQueryTest, ToolsOfferTheirEntryAsReadOnlyParameters) {
  const auto inchDrill = library->item(4);
  const auto parameters = inchDrill->parameters();
  const auto diameter = parameters->itemByName("tool_diameter");
  ASSERT_NE(diameter, nullptr);
  EXPECT_EQ(diameter->expression(), "0.25 in");
  EXPECT_DOUBLE_EQ(FloatParameterValue::cast(diameter->value())->value(), 0.635);
  EXPECT_EQ(
      IntegerParameterValue::cast(parameters->itemByName("tool_numberOfFlutes")->value())->value(),
      2);
  EXPECT_EQ(StringParameterValue::cast(parameters->itemByName("tool_type")->value())->value(),
            "drill");
  const auto pointAngle = parameters->itemByName("tool_pointAngle");
  EXPECT_EQ(pointAngle->expression(), "118 deg");
  EXPECT_NEAR(FloatParameterValue::cast(pointAngle->value())->value(), 118.0 * M_PI / 180.0, 1e-12);
  EXPECT_EQ(parameters->itemByName("tool_threadPitch"), nullptr);
  EXPECT_EQ(parameters->itemByName("tool_spindleSpeed"), nullptr);

  const auto tap = library->item(5)->parameters();
  EXPECT_EQ(tap->itemByName("tool_threadPitch")->expression(), "1.25 mm");
  EXPECT_DOUBLE_EQ(FloatParameterValue::cast(tap->itemByName("tool_threadPitch")->value())->value(),
                   0.125);
  const auto rangeMill = library->item(7)->parameters();
  EXPECT_EQ(rangeMill->itemByName("tool_threadPitchMin")->expression(), "0.5 mm");
  EXPECT_EQ(rangeMill->itemByName("tool_threadPitchMax")->expression(), "1 mm");

  EXPECT_THROW(diameter->expression("7 mm"), core::HostError);
  EXPECT_THROW(FloatParameterValue::cast(diameter->value())->value(0.7), core::HostError);
  EXPECT_EQ(diameter->expression(), "0.25 in");
  EXPECT_EQ(library->item(0)->parameters()->itemByName("tool_diameter"), nullptr);  // holder
}

TEST_F(ToolQueryTest, LibraryCallsPassTheHostCallGuard) {
  const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"CAMManager.libraryManager", [] { CAMManager::get()->libraryManager(); }},
      {"CAMLibraryManager.toolLibraries",
       [] { CAMManager::get()->libraryManager()->toolLibraries(); }},
      {"ToolLibraries.toolLibraryAtURL", [] { openLocal("Shop/Mixed.json"); }},
      {"ToolLibrary.createQuery", [this] { library->createQuery(); }},
      {"ToolQuery.criteria", [this] { library->createQuery()->criteria(); }},
      {"NamedValues.add",
       [this] { library->createQuery()->criteria()->add("tool_type", text("drill")); }},
      {"ToolQuery.execute", [this] { library->createQuery()->execute(); }},
      {"ToolQueryResult.tool", [this] { library->createQuery()->execute().at(0)->tool(); }},
      {"Tool.name", [this] { library->item(1)->name(); }},
      {"Tool.parameters", [this] { library->item(1)->parameters(); }},
      {"CAMParameters.itemByName",
       [this] { library->item(1)->parameters()->itemByName("tool_diameter"); }},
      {"CAMParameter.value",
       [this] { library->item(1)->parameters()->itemByName("tool_diameter")->value(); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    EXPECT_NO_THROW(call());
    host.driver().failHostCall(name);
    try {
      call();
      ADD_FAILURE() << "no HostError";
    } catch (const core::HostError& error) {
      EXPECT_EQ(error.where(), name);
    }
    host.driver().clearHostCallFailures();
  }
}

}  // namespace
}  // namespace host::cam::testing
