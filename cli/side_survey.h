#pragma once

// The holes of a part seen from each of its sides: the add-in's own hole analysis run once per
// side (a setup whose WCS Z points out of that side), the same hole told apart from its other
// opening, holes on less than a full circle set apart, and the fewest setups that make them all.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host_session.h"
#include "part_geometry.h"
#include "setup_plan.h"

namespace vantor::cli {

struct HoleSegment {
  double diameter_mm = 0.0;
  // Along the hole's axis, from the segment's upper rim to its lower one.
  double depth_mm = 0.0;
};

struct SurveyedHole {
  // The same number for one hole wherever it is seen from (a through hole from both ends).
  std::size_t id = 0;
  // The add-in's type text, e.g. "Counterbore (Thread Match: M8x1.25)".
  std::string type;
  // "simple", "counterbore" (two diameters) or "stepped" (three or more).
  std::string kind;
  // The matched thread's designation, "" for none.
  std::string thread;
  // Centre of the upper rim of the top segment, in the side's coordinates (mm).
  Vec3 position_mm{};
  // Top segment first.
  std::vector<HoleSegment> segments;
  // Whether the hole also opens on the opposite side (the analysis finds it from there too).
  bool through = false;
  // How much of a circle it covers, degrees: below 360 only for partial holes (a slot's end, a
  // hole cut by the part's edge), which the host finds from the geometry.
  double arc_degrees = 360.0;
  // The faces' tokens, to recognise the hole from another side.
  std::vector<std::string> face_tokens;
};

struct SideView {
  // "+X", "-X", "+Y", "-Y", "+Z", "-Z", or the direction as "X,Y,Z" (4 decimals).
  std::string name;
  // The side's coordinate system in model coordinates: Z points out of the side (the way tools
  // come from), X as the host completes a WCS from its Z, the origin at the corner of the part's
  // bounding box (in these axes) with the lowest X and Y and the highest Z (mm).
  Vec3 z_axis{};
  Vec3 x_axis{};
  Vec3 origin_mm{};
  // Holes the analysis reaches from this side, in its order; partial ones apart.
  std::vector<SurveyedHole> holes;
  std::vector<SurveyedHole> partial_holes;
};

struct HoleSurvey {
  // The sides shown: with every side, those with holes (full or partial); else +Z alone.
  std::vector<SideView> sides;
  // Indices into `sides`; a hole's side is `plan.side_of_hole[id]`.
  SetupPlan plan;
};

// The six axis sides, then both ends of each slanted hole axis the part has.
std::vector<Vec3> side_directions(const PartGeometry& geometry);

// "+X" ... "-Z" for the model axes, else "X,Y,Z" with 4 decimals.
std::string side_name(const Vec3& direction);

// The side's name and coordinate system (no holes yet); nothing when the part has no geometry.
std::optional<SideView> side_view(const PartGeometry& geometry, const Vec3& direction);

// Puts the setup's WCS where the side's coordinate system is.
void place_setup(host::sim::SimSetup& setup, const SideView& side);

// Runs the analysis on the part open in `session` (its active setup, with the add-in loaded) for
// every side, or only for +Z (and -Z, to tell through holes) when `every_side` is false. The
// active setup's WCS is moved for it. Nothing, after one line on stderr, when the add-in
// cannot tell its holes.
std::optional<HoleSurvey> survey_sides(HostSession& session, bool every_side);

}  // namespace vantor::cli
