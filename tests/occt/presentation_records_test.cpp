// Tessellated presentation records reach the STEP reader without their number lists, and
// nothing else in the file changes.
#include <gtest/gtest.h>

#include <string>

#include "geometry_queries.h"
#include "host/occt/brep.h"
#include "host/occt/part_builder.h"
#include "host/occt/step_import.h"
#include "presentation_records.h"

namespace occt_test {
namespace {

using host::occt::withoutPresentationPayload;

struct Rewrite {
  const char* what;
  std::string in;
  std::string out;
};

TEST(PresentationRecords, NumberListsOfTessellationRecordsAreEmptied) {
  const Rewrite cases[] = {
      {"coordinates", "#5=COORDINATES_LIST('note',2,((0.,1.5,-2.E-3),(4.,5.,6.)));",
       "#5=COORDINATES_LIST('note',2,());"},
      {"references and empty lists stay",
       "#7 = COMPLEX_TRIANGULATED_SURFACE_SET('',#5,3,((0.,0.,1.)),(),(),((1,2,3)));",
       "#7 = COMPLEX_TRIANGULATED_SURFACE_SET('',#5,3,(),(),(),());"},
      {"curve set", "#8=TESSELLATED_CURVE_SET('c',#5,((1,2,3),(4,5)));",
       "#8=TESSELLATED_CURVE_SET('c',#5,());"},
      {"a string that looks like a list", "#9=COORDINATES_LIST('(1,2);x',1,((1.,2.,3.)));",
       "#9=COORDINATES_LIST('(1,2);x',1,());"},
      {"other records stay", "#1=CARTESIAN_POINT('',(0.,1.,2.));#5=COORDINATES_LIST('',1,((1.)));",
       "#1=CARTESIAN_POINT('',(0.,1.,2.));#5=COORDINATES_LIST('',1,());"},
      {"a list of references stays", "#6=TESSELLATED_CURVE_SET('',#5,(#1,#2));",
       "#6=TESSELLATED_CURVE_SET('',#5,(#1,#2));"},
      {"complex records stay", "#4=(COORDINATES_LIST('',1,((1.,2.,3.)))REPRESENTATION_ITEM(''));",
       "#4=(COORDINATES_LIST('',1,((1.,2.,3.)))REPRESENTATION_ITEM(''));"},
      {"comments stay", "/* COORDINATES_LIST(1,(2)); */#5=COORDINATES_LIST('',1,((1.)));",
       "/* COORDINATES_LIST(1,(2)); */#5=COORDINATES_LIST('',1,());"},
  };
  for (const Rewrite& rewrite : cases) {
    SCOPED_TRACE(rewrite.what);
    EXPECT_EQ(withoutPresentationPayload(rewrite.in).value_or("(unchanged)"), rewrite.out);
  }
  EXPECT_FALSE(withoutPresentationPayload("#1=CARTESIAN_POINT('',(0.,1.,2.));").has_value());
}

TEST(PresentationRecords, APartWithTessellatedNotesImportsTheSameGeometry) {
  TempFolder folder;
  host::occt::PartBuilder()
      .plate(60.0, 40.0, 10.0)
      .throughHole(30.0, 20.0, 6.0)
      .exportStep(folder.file("plain.stp"));
  std::string text = readText(folder.file("plain.stp"));
  // A note's polyline as AP242 files carry it, placed before the end of the data section.
  const std::string notes =
      "#90001=COORDINATES_LIST('note',3,((0.,0.,0.),(10.,0.,0.),(10.,10.,0.)));\n"
      "#90002=TESSELLATED_CURVE_SET('note',#90001,((1,2,3)));\n";
  const auto end = text.rfind("ENDSEC;");
  ASSERT_NE(end, std::string::npos);
  text.insert(end, notes);
  writeText(folder.file("noted.stp"), text);

  const auto plain = host::occt::importStep(folder.file("plain.stp"));
  const auto noted = host::occt::importStep(folder.file("noted.stp"));
  ASSERT_EQ(noted.models.size(), plain.models.size());
  const auto plainBody = BRepBody::cast(plain.models.at(0));
  const auto notedBody = BRepBody::cast(noted.models.at(0));
  ASSERT_NE(notedBody, nullptr);
  EXPECT_EQ(notedBody->faces().count(), plainBody->faces().count());
  EXPECT_EQ(notedBody->edges().count(), plainBody->edges().count());
}

}  // namespace
}  // namespace occt_test
