#include "libraries_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/api/cam/tools.h"
#include "host/cam/library_objects.h"
#include "host/cam/local_library_root.h"
#include "host/cam/tool_library_reader.h"
#include "library_listing.h"
#include "tool_library_file.h"

namespace vantor::cli {

namespace {

namespace tools = host::cam::tools;
using host::core::Ptr;

// One tool as the host shows it, read through the tool's parameters.
struct ToolRow {
  std::optional<std::int64_t> number;
  std::string type;
  std::string name;
  std::optional<double> diameter_mm;
  std::optional<std::int64_t> flutes;
  std::optional<double> pitch_mm;
  std::optional<double> pitch_min_mm;
  std::optional<double> pitch_max_mm;
};

// Millimetres from the host's centimetres, rounded to the nanometre so that converted inch
// sizes print as they were written (6.35, not 6.3500000000000005).
double millimetres(double cm) {
  const double mm = cm * 10.0;
  return std::fabs(mm) < 1e9 ? std::round(mm * 1e6) / 1e6 : mm;
}

std::optional<double> length_mm(const Ptr<host::cam::CAMParameters>& parameters, const char* name) {
  const auto parameter = parameters->itemByName(name);
  const auto value = parameter ? host::cam::FloatParameterValue::cast(parameter->value()) : nullptr;
  return value ? std::optional<double>(millimetres(value->value())) : std::nullopt;
}

std::optional<std::int64_t> whole(const Ptr<host::cam::CAMParameters>& parameters,
                                  const char* name) {
  const auto parameter = parameters->itemByName(name);
  const auto value =
      parameter ? host::cam::IntegerParameterValue::cast(parameter->value()) : nullptr;
  return value ? std::optional<std::int64_t>(value->value()) : std::nullopt;
}

std::string text(const Ptr<host::cam::CAMParameters>& parameters, const char* name) {
  const auto parameter = parameters->itemByName(name);
  const auto value =
      parameter ? host::cam::StringParameterValue::cast(parameter->value()) : nullptr;
  return value ? value->value() : std::string();
}

std::vector<ToolRow> rows_of(const Ptr<host::cam::ToolLibrary>& library) {
  std::vector<ToolRow> rows;
  for (std::size_t index = 0; index < library->count(); ++index) {
    const auto tool = library->item(index);
    const auto parameters = tool->parameters();
    rows.push_back({.number = whole(parameters, "tool_number"),
                    .type = text(parameters, "tool_type"),
                    .name = tool->name(),
                    .diameter_mm = length_mm(parameters, "tool_diameter"),
                    .flutes = whole(parameters, "tool_numberOfFlutes"),
                    .pitch_mm = length_mm(parameters, "tool_threadPitch"),
                    .pitch_min_mm = length_mm(parameters, "tool_threadPitchMin"),
                    .pitch_max_mm = length_mm(parameters, "tool_threadPitchMax")});
  }
  return rows;
}

std::string number_text(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

template <class T>
std::string cell(const std::optional<T>& value) {
  if (!value) {
    return "-";
  }
  if constexpr (std::is_floating_point_v<T>) {
    return number_text(*value);
  } else {
    return std::to_string(*value);
  }
}

// A single pitch, else the range ("0.35-0.4", or one number when both ends agree), else "-".
std::string pitch_cell(const ToolRow& row) {
  if (row.pitch_mm) {
    return number_text(*row.pitch_mm);
  }
  if (row.pitch_min_mm && row.pitch_max_mm) {
    return *row.pitch_min_mm == *row.pitch_max_mm
               ? number_text(*row.pitch_min_mm)
               : number_text(*row.pitch_min_mm) + "-" + number_text(*row.pitch_max_mm);
  }
  return "-";
}

// Columns line up by characters, not bytes ("Ø" is two bytes, one column).
std::size_t display_width(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void print_table(const std::vector<ToolRow>& rows) {
  std::vector<std::vector<std::string>> lines = {
      {"number", "type", "name", "diameter_mm", "flutes", "pitch_mm"}};
  for (const ToolRow& row : rows) {
    lines.push_back({cell(row.number), row.type, row.name, cell(row.diameter_mm), cell(row.flutes),
                     pitch_cell(row)});
  }
  std::vector<std::size_t> widths(lines.front().size(), 0);
  for (const auto& line : lines) {
    for (std::size_t column = 0; column < line.size(); ++column) {
      widths[column] = std::max(widths[column], display_width(line[column]));
    }
  }
  for (const auto& line : lines) {
    std::string out;
    for (std::size_t column = 0; column < line.size(); ++column) {
      out += line[column];
      if (column + 1 < line.size()) {
        out.append(widths[column] - display_width(line[column]) + 2, ' ');
      }
    }
    std::cout << out << '\n';
  }
}

// "N tools: 13 drill, 35 holder, ..." by type in order of first appearance.
void print_type_counts(const std::vector<ToolRow>& rows) {
  std::vector<std::pair<std::string, std::size_t>> counts;
  for (const ToolRow& row : rows) {
    auto found = std::find_if(counts.begin(), counts.end(),
                              [&row](const auto& entry) { return entry.first == row.type; });
    if (found == counts.end()) {
      counts.emplace_back(row.type, 1);
    } else {
      ++found->second;
    }
  }
  std::cout << '\n' << rows.size() << (rows.size() == 1 ? " tool" : " tools");
  const char* separator = ": ";
  for (const auto& [type, count] : counts) {
    std::cout << separator << count << ' ' << type;
    separator = ", ";
  }
  std::cout << '\n';
}

template <class T>
nlohmann::ordered_json json_value(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

void print_json(const std::vector<ToolRow>& rows) {
  auto array = nlohmann::ordered_json::array();
  for (const ToolRow& row : rows) {
    array.push_back({{"number", json_value(row.number)},
                     {"type", row.type},
                     {"name", row.name},
                     {"diameter_mm", json_value(row.diameter_mm)},
                     {"flutes", json_value(row.flutes)},
                     {"pitch_mm", json_value(row.pitch_mm)},
                     {"pitch_min_mm", json_value(row.pitch_min_mm)},
                     {"pitch_max_mm", json_value(row.pitch_max_mm)}});
  }
  std::cout << array.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

std::optional<std::filesystem::path> library_root() {
  const auto root = tools::localLibraryRoot();
  if (!root) {
    std::cerr << "vantor: APPDATA is not set, so there is no local tool library folder\n";
  }
  return root;
}

int run_list() {
  const auto root = library_root();
  if (!root) {
    return EXIT_USAGE;
  }
  std::error_code error;
  if (!std::filesystem::exists(*root, error)) {
    std::cerr << "vantor: no local tool library folder at " << root->string() << '\n';
    return EXIT_OK;
  }
  for (const std::string& name : list_local_libraries(*root)) {
    std::cout << name << '\n';
  }
  return EXIT_OK;
}

int run_show(const std::string& library, bool as_json) {
  auto parse = read_tool_library(library);
  if (!parse) {
    return EXIT_USAGE;
  }
  const auto rows = rows_of(tools::makeToolLibrary(std::move(*parse->tools)));
  if (as_json) {
    print_json(rows);
  } else {
    print_table(rows);
    print_type_counts(rows);
  }
  return EXIT_OK;
}

}  // namespace

void add_libraries_command(CLI::App& app, CliContext& context) {
  CLI::App* libraries = app.add_subcommand(
      "libraries",
      "The local tool libraries below $APPDATA/Autodesk/CAM360/libraries/Local, as the Hole\n"
      "Maker lists them and as the host reads them.");
  libraries->require_subcommand(1);

  CLI::App* list = libraries->add_subcommand(
      "list",
      "Print the libraries the Hole Maker offers, one name a line: every *.json file below the\n"
      "folder, at any depth, named by its path relative to the folder.");
  list->callback([&context] { context.exit_code = run_list(); });

  auto library = std::make_shared<std::string>();
  auto as_json = std::make_shared<bool>(false);
  CLI::App* show = libraries->add_subcommand(
      "show",
      "Print the tools of LIBRARY as the host reads them: number, type, name, diameter in mm,\n"
      "flutes, thread pitch or pitch range in mm, then the count of tools per type. Entries the\n"
      "host skips are named on stderr. Exit status 2 when the host cannot read the library.");
  show->add_option("library", *library, "a name from 'vantor libraries list', or a library file")
      ->required()
      ->type_name("LIBRARY");
  show->add_flag("--json", *as_json,
                 "print a JSON array of objects with the keys number, type, name, diameter_mm,\n"
                 "flutes, pitch_mm, pitch_min_mm, pitch_max_mm (null where the tool has none)");
  show->callback(
      [library, as_json, &context] { context.exit_code = run_show(*library, *as_json); });
}

}  // namespace vantor::cli
