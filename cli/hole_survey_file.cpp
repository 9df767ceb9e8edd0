#include "hole_survey_file.h"

#include <exception>
#include <iostream>

#include "holes_report.h"
#include "output_file.h"

namespace vantor::cli {

std::optional<HoleSurvey> write_hole_survey(HostSession& session, const std::string& part_name,
                                            bool every_side, const PartPlacement& placement,
                                            const std::filesystem::path& file) {
  std::optional<HoleSurvey> survey;
  try {
    survey = survey_sides(session, every_side);
  } catch (const std::exception& error) {
    std::cerr << "vantor: " << error.what() << '\n';
  }
  if (!every_side) {
    // The survey turned the setup to look from each side; the Hole Maker runs in it as opened.
    if (const auto setup = session.active_setup()) {
      place_as_opened(*setup, placement);
    }
  }
  if (survey && !session.addin_reported_error()) {
    write_whole_file(file, hole_survey_json(part_name, *survey).dump(2) + "\n");
  }
  return survey;
}

}  // namespace vantor::cli
