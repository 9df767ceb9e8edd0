#include "sheet_page.h"

#include <cstdlib>
#include <ctime>

#include "found_hole_map.h"
#include "host/post/setup_sheet_html.h"

namespace vantor::cli {

std::string sheet_date() {
  std::time_t now = std::time(nullptr);
  if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long seconds = std::strtoll(fixed, &end, 10);
    if (end != fixed && *end == '\0' && seconds >= 0) {
      now = static_cast<std::time_t>(seconds);
    }
  }
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
  return text;
}

std::string setup_sheet_page(HostSession& session, const host::sim::SimSetup& setup,
                             const ProgramOutputs& outputs, const host::post::PartOutline& outline,
                             const std::vector<host::cam::toolpath::GenerationResult>& toolpaths) {
  host::post::SheetContent content;
  content.heading.partFile = outputs.part_file.filename().string();
  content.heading.setup = setup.name();
  content.heading.material = outputs.material;
  content.heading.date = sheet_date();
  content.heading.machine = outputs.machine.name + " (" + outputs.machine.description + ")";
  if (outputs.post_file) {
    content.heading.programFile = program_file(*outputs.post_file, outputs.machine).filename();
    content.heading.programNumber = outputs.machine.programNumber;
  }
  content.outline = outline;
  try {
    content.holes = hole_descriptions(session.host().foundHoles());
  } catch (const host::sim::FoundHolesError&) {
    // The toolpaths alone still give every machined hole's position, depth and operations.
  }
  content.operations = toolpaths;
  content.machine = machine_model(outputs.machine);
  return host::post::setupSheetHtml(content);
}

}  // namespace vantor::cli
