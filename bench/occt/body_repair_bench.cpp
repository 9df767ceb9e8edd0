// Healing a drilled plate's body in which one hole wall is broken (its rim's curve on the wall is
// missing, as when a file drops a PCURVE), at 100 and 1,000 through holes:
//   FacesAlone/holes:N  the check, then the broken face healed alone (healBrokenFaces)
//   WholeBody/holes:N   the whole body healed (healShape), as every damaged body was before
//   SoundCheck/holes:N  the read-only check of the undamaged body, which sound bodies cost
// Each heal works on a fresh copy of the body (healing changes what it is given), as the import
// does; the copy is timed with it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "body_check.h"
#include "face_healing.h"
#include "host/occt/part_builder.h"
#include "solid_healing.h"

namespace {

constexpr double kPrecision = 1e-7;

TopoDS_Shape drilledPlate(int holes) {
  const int side = static_cast<int>(std::ceil(std::sqrt(holes)));
  host::occt::PartBuilder builder;
  builder.plate(side * 10.0 + 10.0, side * 10.0 + 10.0, 10.0);
  for (int i = 0; i < holes; ++i) {
    builder.throughHole(10.0 + (i % side) * 10.0, 10.0 + (i / side) * 10.0, 5.0);
  }
  return builder.shape();
}

// The plate with the first hole wall's rim missing its curve on the wall.
const TopoDS_Shape& damagedPlate(int holes) {
  static std::map<int, TopoDS_Shape> made;
  if (const auto known = made.find(holes); known != made.end()) {
    return known->second;
  }
  const TopoDS_Shape plate = drilledPlate(holes);
  for (TopExp_Explorer faces(plate, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    if (BRepAdaptor_Surface(face).GetType() != GeomAbs_Cylinder) {
      continue;
    }
    for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
      const TopoDS_Edge& rim = TopoDS::Edge(edges.Current());
      if (!BRep_Tool::IsClosed(rim, face) && !BRep_Tool::Degenerated(rim)) {
        BRep_Builder().UpdateEdge(rim, Handle(Geom2d_Curve)(), face, BRep_Tool::Tolerance(rim));
        return made.emplace(holes, plate).first->second;
      }
    }
  }
  return made.emplace(holes, plate).first->second;
}

void FacesAlone(benchmark::State& state) {
  const TopoDS_Shape& plate = damagedPlate(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const host::occt::SolidDefects defects = host::occt::findDefects(plate, kPrecision);
    auto healed = host::occt::healBrokenFaces(BRepBuilderAPI_Copy(plate).Shape(),
                                              defects.brokenFaces, {kPrecision, 1.0});
    if (!healed) {
      state.SkipWithError("the broken face was not healed");
      return;
    }
    benchmark::DoNotOptimize(healed);
  }
}

void WholeBody(benchmark::State& state) {
  const TopoDS_Shape& plate = damagedPlate(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        host::occt::healShape(BRepBuilderAPI_Copy(plate).Shape(), {kPrecision, 1.0}));
  }
}

void SoundCheck(benchmark::State& state) {
  const TopoDS_Shape plate = drilledPlate(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(host::occt::isSoundSolid(plate, kPrecision));
  }
}

}  // namespace

BENCHMARK(FacesAlone)->ArgName("holes")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeBody)->ArgName("holes")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(SoundCheck)->ArgName("holes")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
