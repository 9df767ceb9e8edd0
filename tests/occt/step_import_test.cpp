// STEP files on disk: round trips through the part builder's export, assemblies, and files
// that are missing, not STEP or broken.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <XSAlgo.hxx>
#include <XSAlgo_AlgoContainer.hxx>

#include "assembly_file.h"
#include "geometry_queries.h"
#include "host/occt/brep.h"
#include "host/occt/part_builder.h"
#include "host/occt/step_export.h"
#include "host/occt/step_import.h"
#include "step_lexer_input.h"

namespace occt_test {
namespace {

using host::core::Circle3D;
using host::core::Curve3DTypes;
using host::core::Cylinder;
using host::core::Matrix3D;
using host::core::SurfaceTypes;
using host::fusion::Occurrence;
using host::occt::ImportedModel;
using host::occt::importStep;
using host::occt::PartBuilder;
using host::occt::StepImportError;

constexpr double kTol = 1e-7;

// What a comparison of two bodies looks at: face kinds, and each cylinder's radius and axis
// position (rounded to a micrometre, in cm).
struct FaceSummary {
  std::map<SurfaceTypes, int> kinds;
  std::multiset<std::array<long long, 3>> cylinders;
  int fullCircles = 0;
  bool operator==(const FaceSummary&) const = default;
};

FaceSummary summarize(const Ptr<BRepBody>& body) {
  const auto micro = [](double cm) { return std::llround(cm * 1e4); };
  FaceSummary summary;
  for (const Ptr<BRepFace>& face : body->faces()) {
    ++summary.kinds[face->geometry()->surfaceType()];
    if (const auto cylinder = Cylinder::cast(face->geometry())) {
      summary.cylinders.insert({micro(cylinder->radius()), micro(cylinder->origin().x()),
                                micro(cylinder->origin().y())});
    }
    summary.fullCircles +=
        static_cast<int>(edgesOfType(face, Curve3DTypes::Circle3DCurveType).size());
  }
  return summary;
}

Ptr<BRepBody> onlyBody(const ImportedModel& model) {
  EXPECT_EQ(model.models.size(), 1u);
  const auto body = BRepBody::cast(model.models.at(0));
  EXPECT_NE(body, nullptr);
  return body;
}

PartBuilder machinedPlate() {
  PartBuilder builder;
  builder.plate(120.0, 80.0, 20.0)
      .throughHole(20.0, 20.0, 10.0)
      .counterbore(60.0, 20.0, 11.0, 6.5, 6.6)
      .blindHole(100.0, 20.0, 5.035, 12.0)
      .boss(60.0, 60.0, 16.0, 8.0);
  return builder;
}

TEST(StepImport, RoundTripKeepsTheFacesInCentimetres) {
  TempFolder folder;
  const PartBuilder builder = machinedPlate();
  builder.exportStep(folder.file("plate.step"));

  const std::string text = readText(folder.file("plate.step"));
  EXPECT_NE(text.find("SI_UNIT(.MILLI.,.METRE.)"), std::string::npos) << "not written in mm";

  const ImportedModel model = importStep(folder.file("plate.step"));
  EXPECT_EQ(model.name, "plate");
  const Ptr<BRepBody> imported = onlyBody(model);
  const FaceSummary expected = summarize(builder.body("Body1"));
  const FaceSummary actual = summarize(imported);
  EXPECT_EQ(actual.kinds, expected.kinds);
  EXPECT_EQ(actual.cylinders, expected.cylinders);
  EXPECT_EQ(actual.fullCircles, expected.fullCircles);
  EXPECT_EQ(imported->faces().count(), builder.body("Body1").get()->faces().count());
  // The 10 mm hole is 0.5 cm in radius, at (2, 2) cm.
  EXPECT_EQ(actual.cylinders.count({5000, 20000, 20000}), 1u);
}

TEST(StepImport, HoleStoredAsTwoHalfCylindersBecomesOneFaceWithFullCircles) {
  // Cut a hole with two half-cylinders and keep the split, as some writers store holes.
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(60.0, 40.0, 10.0).Shape();
  const gp_Ax2 axis(gp_Pnt(30.0, 20.0, -1.0), gp::DZ());
  const TopoDS_Shape firstHalf = BRepPrimAPI_MakeCylinder(axis, 5.0, 12.0, M_PI).Shape();
  gp_Trsf halfTurn;
  halfTurn.SetRotation(gp_Ax1(gp_Pnt(30.0, 20.0, 0.0), gp::DZ()), M_PI);
  const TopoDS_Shape secondHalf = firstHalf.Moved(TopLoc_Location(halfTurn));
  TopTools_ListOfShape arguments;
  arguments.Append(box);
  TopTools_ListOfShape tools;
  tools.Append(firstHalf);
  tools.Append(secondHalf);
  BRepAlgoAPI_Cut cut;
  cut.SetArguments(arguments);
  cut.SetTools(tools);
  cut.Build();
  ASSERT_TRUE(cut.IsDone());
  int cylinderFaces = 0;
  for (TopExp_Explorer face(cut.Shape(), TopAbs_FACE); face.More(); face.Next()) {
    cylinderFaces +=
        BRepAdaptor_Surface(TopoDS::Face(face.Current())).GetType() == GeomAbs_Cylinder ? 1 : 0;
  }
  ASSERT_EQ(cylinderFaces, 2) << "the fixture should hold a split hole";

  TempFolder folder;
  host::occt::writeStepInMillimetres(cut.Shape(), folder.file("split.stp"));
  const Ptr<BRepBody> body = onlyBody(importStep(folder.file("split.stp")));
  const auto cylinders = facesOfType(body, SurfaceTypes::CylinderSurfaceType);
  ASSERT_EQ(cylinders.size(), 1u);
  EXPECT_NEAR(Cylinder::cast(cylinders[0]->geometry())->radius(), 0.5, kTol);
  const auto rims = edgesOfType(cylinders[0], Curve3DTypes::Circle3DCurveType);
  ASSERT_EQ(rims.size(), 2u);
  const auto top = Circle3D::cast(highestRim(cylinders[0])->geometry());
  EXPECT_NEAR(top->center().x(), 3.0, kTol);
  EXPECT_NEAR(top->center().y(), 2.0, kTol);
  EXPECT_NEAR(top->center().z(), 1.0, kTol);
}

TEST(StepImport, AssemblyBecomesFlatOccurrencesWithTheirFullPlacements) {
  TempFolder folder;
  const TopoDS_Shape part =
      PartBuilder().plate(60.0, 40.0, 10.0).throughHole(30.0, 20.0, 6.0).shape();
  gp_Trsf single;
  single.SetTranslation(gp_Vec(100.0, 0.0, 0.0));
  gp_Trsf pair;
  pair.SetTranslation(gp_Vec(0.0, 0.0, 50.0));
  gp_Trsf first;
  first.SetTranslation(gp_Vec(50.0, 0.0, 0.0));
  gp_Trsf second;
  second.SetRotation(gp_Ax1(gp_Pnt(0.0, 0.0, 0.0), gp::DZ()), M_PI / 2.0);
  second.SetTranslationPart(gp_Vec(0.0, 100.0, 0.0));
  writeAssembly(folder.file("fixture.stp"), part, single, pair, first, second);

  const ImportedModel model = importStep(folder.file("fixture.stp"));
  ASSERT_EQ(model.models.size(), 3u);
  std::map<std::string, Ptr<Occurrence>> byName;
  std::string names;
  for (const auto& item : model.models) {
    const auto occurrence = Occurrence::cast(item);
    ASSERT_NE(occurrence, nullptr);
    byName[occurrence->name()] = occurrence;
    names += occurrence->name() + " ";
  }
  ASSERT_TRUE(byName.count("Plate:1") && byName.count("Plate:2") && byName.count("Plate:3"))
      << names;
  struct Placed {
    std::array<double, 3> shift;  // translation of the full placement, cm
    std::array<double, 3> hole;   // the part's hole at (3, 2) cm, seen in the assembly
  };
  const std::map<std::string, Placed> expected = {
      {"Plate:1", {{10.0, 0.0, 0.0}, {13.0, 2.0, 0.0}}},
      {"Plate:2", {{5.0, 0.0, 5.0}, {8.0, 2.0, 5.0}}},      // raised with the pair
      {"Plate:3", {{0.0, 10.0, 5.0}, {-2.0, 13.0, 5.0}}}};  // and turned a quarter
  for (const auto& [name, placed] : expected) {
    SCOPED_TRACE(name);
    const Ptr<Occurrence> occurrence = byName[name];
    // A component placed three times has one set of bodies, in component coordinates.
    EXPECT_EQ(occurrence->bRepBodies().item(0), byName["Plate:1"]->bRepBodies().item(0));
    for (int row = 0; row < 3; ++row) {
      EXPECT_NEAR(occurrence->transform().getCell(row, 3), placed.shift[row], 1e-6);
    }
    const auto& hole = placed.hole;

    const Ptr<Occurrence> proxy = occurrence->createForAssemblyContext(Matrix3D::create());
    const auto cylinders =
        facesOfType(proxy->bRepBodies().item(0), SurfaceTypes::CylinderSurfaceType);
    ASSERT_EQ(cylinders.size(), 1u);
    const auto rim = Circle3D::cast(highestRim(cylinders[0])->geometry());
    EXPECT_NEAR(rim->center().x(), hole[0], 1e-6);
    EXPECT_NEAR(rim->center().y(), hole[1], 1e-6);
    EXPECT_NEAR(rim->center().z(), hole[2] + 1.0, 1e-6);
  }
}

TEST(StepImport, SolidNamesComeFromTheFileAndUnnamedSolidsAreNumbered) {
  TempFolder folder;
  const PartBuilder builder = machinedPlate();
  builder.exportStep(folder.file("unnamed.stp"));
  EXPECT_EQ(onlyBody(importStep(folder.file("unnamed.stp")))->name(), "Body1");

  std::string text = readText(folder.file("unnamed.stp"));
  const std::string unnamed = "MANIFOLD_SOLID_BREP(''";
  const auto at = text.find(unnamed);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, unnamed.size(), "MANIFOLD_SOLID_BREP('Bracket'");
  writeText(folder.file("named.stp"), text);
  EXPECT_EQ(onlyBody(importStep(folder.file("named.stp")))->name(), "Bracket");
}

TEST(StepImport, TheScannerReadsAheadAndTokensAcrossItsReadsComeThroughWhole) {
  EXPECT_TRUE(host::occt::stepLexerReadsAhead());

  TempFolder folder;
  const PartBuilder builder = machinedPlate();
  builder.exportStep(folder.file("plate.stp"));
  const FaceSummary expected = summarize(onlyBody(importStep(folder.file("plate.stp"))));

  // The scanner reads 8 KB at a time and holds at most 16 KB of one token (OpenCASCADE refuses
  // longer ones, read ahead or not): a 12 KB name spans reads; so do a 40 KB comment of short
  // lines and DOS line ends throughout.
  std::string longName;
  for (int i = 0; longName.size() < 12'000; ++i) {
    longName += "Bracket" + std::to_string(i) + " ";
  }
  std::string text = readText(folder.file("plate.stp"));
  const std::string unnamed = "MANIFOLD_SOLID_BREP(''";
  const auto at = text.find(unnamed);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, unnamed.size(), "MANIFOLD_SOLID_BREP('" + longName + "'");
  std::string comment = "/*";
  while (comment.size() < 40'000) {
    comment += " a comment line with a * and a / in it\n";
  }
  text.insert(text.find("DATA;") + 5, "\n" + comment + "*/\n");
  std::string dos;
  for (const char c : text) {
    dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  writeText(folder.file("long.stp"), dos);

  const Ptr<BRepBody> body = onlyBody(importStep(folder.file("long.stp")));
  EXPECT_EQ(body->name(), longName);
  EXPECT_EQ(summarize(body), expected);
}

TEST(StepImport, OtherStepReadersKeepOpenCascadesOwnHealing) {
  // The import heals with its own settings only while it reads; anyone else reading STEP in
  // the process gets OpenCASCADE's.
  TempFolder folder;
  machinedPlate().exportStep(folder.file("plate.stp"));
  importStep(folder.file("plate.stp"));
  const Handle(XSAlgo_AlgoContainer) before = XSAlgo::AlgoContainer();
  importStep(folder.file("plate.stp"));
  EXPECT_EQ(XSAlgo::AlgoContainer(), before);
  EXPECT_EQ(XSAlgo::AlgoContainer()->DynamicType(), STANDARD_TYPE(XSAlgo_AlgoContainer));
}

TEST(StepImport, FileWithoutShapesGivesNoModels) {
  TempFolder folder;
  writeText(folder.file("empty.stp"),
            "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
            "FILE_NAME('empty','',(''),(''),'','','');\n"
            "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\n"
            "DATA;\nENDSEC;\nEND-ISO-10303-21;\n");
  const ImportedModel model = importStep(folder.file("empty.stp"));
  EXPECT_EQ(model.name, "empty");
  EXPECT_TRUE(model.models.empty());
}

TEST(StepImport, ImportPrintsNothing) {
  TempFolder folder;
  machinedPlate().exportStep(folder.file("plate.stp"));
  writeText(folder.file("junk.stp"), "not a step file\n");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  importStep(folder.file("plate.stp"));
  EXPECT_THROW(importStep(folder.file("junk.stp")), StepImportError);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
}

// Bad input: the error names the file, nothing is printed, and nothing crashes.
struct BadFile {
  const char* name;
  std::function<void(const TempFolder&, const std::filesystem::path&)> make;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

class BadStepFile : public testing::TestWithParam<BadFile> {};

TEST_P(BadStepFile, IsAStepImportErrorNamingTheFile) {
  TempFolder folder;
  const std::filesystem::path file = folder.file(std::string(GetParam().name) + ".stp");
  GetParam().make(folder, file);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::string message;
  try {
    importStep(file);
  } catch (const StepImportError& error) {
    message = error.what();
  }
  const std::string printed =
      testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  ASSERT_FALSE(message.empty()) << "no error";
  EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  EXPECT_EQ(printed, "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadStepFile,
    testing::Values(BadFile{"missing", [](const TempFolder&, const std::filesystem::path&) {}},
                    BadFile{"folder",
                            [](const TempFolder&, const std::filesystem::path& file) {
                              std::filesystem::create_directory(file);
                            }},
                    BadFile{"zero_bytes",
                            [](const TempFolder&, const std::filesystem::path& file) {
                              writeText(file, "");
                            }},
                    BadFile{"text",
                            [](const TempFolder&, const std::filesystem::path& file) {
                              writeText(file, "Drilling notes\nM6 tapped, 4 places\n");
                            }},
                    BadFile{"truncated",
                            [](const TempFolder& folder, const std::filesystem::path& file) {
                              machinedPlate().exportStep(folder.file("whole.stp"));
                              const std::string whole = readText(folder.file("whole.stp"));
                              writeText(file, whole.substr(0, whole.size() / 2));
                            }},
                    BadFile{"header_only",
                            [](const TempFolder&, const std::filesystem::path& file) {
                              writeText(file,
                                        "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n");
                            }}),
    [](const testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace occt_test
