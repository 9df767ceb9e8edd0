#pragma once

// The holes of the part open in a session, written to a file as `vantor holes --json` prints
// them, for a run that goes on to make the part in the same session (`vantor make
// --holes-json`), so that one opening of the part serves both.

#include <filesystem>
#include <optional>
#include <string>

#include "host_session.h"
#include "part_opening.h"
#include "side_survey.h"

namespace vantor::cli {

// Surveys the part as `vantor holes [--all-sides]` does (the add-in loaded) and writes the JSON
// it prints to `file`. The file is written only when `vantor holes` would exit with status 0:
// the add-in could tell its holes and has shown no message box nor let an error escape; the
// survey is returned whenever the add-in could tell them (an error is one line on stderr). With
// one side only, the active setup's WCS is put back as `placement` put it when the part was
// opened.
std::optional<HoleSurvey> write_hole_survey(HostSession& session, const std::string& part_name,
                                            bool every_side, const PartPlacement& placement,
                                            const std::filesystem::path& file);

}  // namespace vantor::cli
