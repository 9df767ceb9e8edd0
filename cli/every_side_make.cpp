#include "every_side_make.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

#include "batch_summary.h"
#include "hole_maker_drive.h"
#include "host/post/setup_sheet.h"
#include "operation_trim.h"
#include "side_survey.h"

namespace vantor::cli {

namespace {

// "+Z" as it stands; a direction "0.4226,-0.9063,0.0000" without its commas.
std::string file_tag(const std::string& side) {
  std::string tag = side;
  std::replace(tag.begin(), tag.end(), ',', '_');
  return tag;
}

// NAME.EXT -> NAME-<side>.EXT beside it.
std::optional<std::filesystem::path> for_side(const std::optional<std::filesystem::path>& file,
                                              const std::string& tag) {
  if (!file) {
    return std::nullopt;
  }
  std::filesystem::path sided = *file;
  sided.replace_filename(file->stem().string() + "-" + tag + file->extension().string());
  return sided;
}

// The faces of the holes that `side` reaches but the plan makes from another side.
std::set<std::string> faces_made_elsewhere(const HoleSurvey& survey, std::size_t side,
                                           std::size_t& hole_count) {
  std::set<std::string> tokens;
  hole_count = 0;
  for (const SurveyedHole& hole : survey.sides[side].holes) {
    if (survey.plan.side_of_hole[hole.id] != side) {
      tokens.insert(hole.face_tokens.begin(), hole.face_tokens.end());
      ++hole_count;
    }
  }
  return tokens;
}

}  // namespace

void add_all_sides_flag(CLI::App& make, bool& all_sides) {
  CLI::Option* flag = make.add_flag(
      "--all-sides", all_sides,
      "one setup per side the holes need (fewest setups, see 'vantor holes --all-sides'), each\n"
      "named after its side with its WCS Z out of that side and its origin at the part's box\n"
      "corner (lowest X, Y, highest Z), each hole made in one setup only; files get the side in\n"
      "their names: NAME-<side>.nc");
  for (const char* placing : {"--origin", "--z-axis", "--x-axis"}) {
    if (CLI::Option* other = make.get_option_no_throw(placing)) {
      flag->excludes(other);
    }
  }
}

int make_every_side(HostSession& session, const std::string& button,
                    const HoleMakerRequest& request, std::optional<HoleSurvey> survey,
                    std::ostream& out) {
  if (!survey) {
    survey = survey_sides(session, true);
  }
  if (!survey) {
    return EXIT_ADDIN_ERROR;
  }
  const auto first = session.active_setup();
  const auto document = session.host().activeDocument();
  if (survey->plan.sides.empty() || !first || !document || !document->cam()) {
    // No side has a hole to make: the Hole Maker says so itself, in the part's own setup.
    return make_in_active_setup(session, button, request, request.part.stem().string(), out);
  }

  int exit_code = EXIT_OK;
  // Only the setups that printed a sheet count; none, and there is no total to give.
  std::optional<double> total_seconds;
  std::string sides_made;
  for (std::size_t i = 0; i < survey->plan.sides.size(); ++i) {
    sides_made += (sides_made.empty() ? "" : ", ") + survey->sides[survey->plan.sides[i]].name +
                  " " + std::to_string(survey->plan.hole_counts[i]) + " holes";
  }
  for (std::size_t i = 0; i < survey->plan.sides.size(); ++i) {
    const SideView& side = survey->sides[survey->plan.sides[i]];
    const auto setup = document->addSetup(side.name, first->modelList());
    place_setup(*setup, side);
    document->cam()->activate(setup);
    // The add-in makes every hole it reaches from this side; the holes planned for other sides
    // are taken out of its operations again, so that each hole is made in one setup only.
    std::size_t elsewhere = 0;
    const auto faces_elsewhere = faces_made_elsewhere(*survey, survey->plan.sides[i], elsewhere);

    const std::string tag = file_tag(side.name);
    HoleMakerRequest sided = request;
    sided.json_file = for_side(request.json_file, tag);
    sided.post_file = for_side(request.post_file, tag);
    sided.svg_file = for_side(request.svg_file, tag);
    sided.sheet_file = for_side(request.sheet_file, tag);
    if (!faces_elsewhere.empty()) {
      sided.revise_operations = [&setup, &side, &faces_elsewhere, elsewhere] {
        const OperationTrim trim = take_faces_out(setup->operations(), faces_elsewhere);
        std::cerr << "Setup " << side.name << ": " << elsewhere
                  << " hole(s) made in another setup taken out of its operations, "
                  << trim.deleted_operations << " operation(s) left without holes deleted\n";
        return trim.changed;
      };
    }
    std::ostringstream shown;
    const int code = make_in_active_setup(session, button, sided,
                                          request.part.stem().string() + "-" + tag, shown);
    out << (i == 0 ? "" : "\n") << shown.str() << std::flush;
    exit_code = std::max(exit_code, code);
    if (const auto seconds = sum_estimated_seconds(shown.str())) {
      total_seconds = total_seconds.value_or(0.0) + *seconds;
    }
    if (hole_maker_interrupted() && i + 1 < survey->plan.sides.size()) {
      std::cerr << "vantor: cancelled; the setups after " << side.name << " were not made\n";
      break;
    }
  }
  out << "\nSetups: " << survey->plan.sides.size() << " (" << sides_made << ")\n";
  if (total_seconds) {
    out << "Estimated machining time, all setups: " << host::post::durationText(*total_seconds)
        << '\n';
  }
  out << std::flush;
  return exit_code;
}

}  // namespace vantor::cli
