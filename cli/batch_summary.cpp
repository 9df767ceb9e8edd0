#include "batch_summary.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "output_file.h"

namespace vantor::cli {

namespace {

constexpr int EXIT_CODE_ADDIN_ERROR = 1;

std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<nlohmann::json> read_json(const std::filesystem::path& file) {
  const std::string text = read_text(file);
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    return std::nullopt;
  }
  return json;
}

std::array<double, 3> triple(const nlohmann::json& value) {
  std::array<double, 3> numbers{};
  if (value.is_array() && value.size() == 3) {
    for (std::size_t i = 0; i < 3; ++i) {
      numbers[i] = value[i].is_number() ? value[i].get<double>() : 0.0;
    }
  }
  return numbers;
}

// A partial hole carries no number; what tells it apart from every side it is seen from is the
// line of its axis in model coordinates: the axis' direction (either way) and where the line
// crosses the plane through the model origin normal to it, rounded to 0.01 mm.
std::string partial_hole_key(const nlohmann::json& side, const nlohmann::json& hole) {
  const auto origin = triple(side.value("origin", nlohmann::json()));
  const auto x = triple(side.value("x_axis", nlohmann::json()));
  auto z = triple(side.value("z_axis", nlohmann::json()));
  const std::array<double, 3> y{z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2],
                                z[0] * x[1] - z[1] * x[0]};
  const auto local = triple(hole.value("position", nlohmann::json()));
  std::array<double, 3> point{};
  for (std::size_t i = 0; i < 3; ++i) {
    point[i] = origin[i] + local[0] * x[i] + local[1] * y[i] + local[2] * z[i];
  }
  const double length = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
  for (auto& component : z) {
    component /= length > 0.0 ? length : 1.0;
  }
  for (const double component : z) {
    if (std::abs(component) > 1e-9) {
      if (component < 0.0) {
        z = {-z[0], -z[1], -z[2]};
      }
      break;
    }
  }
  const double along = point[0] * z[0] + point[1] * z[1] + point[2] * z[2];
  std::ostringstream key;
  for (std::size_t i = 0; i < 3; ++i) {
    key << std::llround(z[i] * 1e4) << ',';
  }
  for (std::size_t i = 0; i < 3; ++i) {
    key << std::llround((point[i] - along * z[i]) * 100.0) << ',';
  }
  return key.str();
}

// Distinct holes by kind; a hole seen from two sides counts once.
std::map<std::string, int> hole_counts(const nlohmann::json& survey) {
  std::map<std::string, int> counts;
  for (const auto& column : HOLE_COLUMNS) {
    counts[column] = 0;
  }
  std::set<long long> seen;
  std::set<std::string> partial_seen;
  for (const auto& side : survey.value("sides", nlohmann::json::array())) {
    for (const auto& hole : side.value("holes", nlohmann::json::array())) {
      const auto id = hole.find("id");
      if (id != hole.end() && id->is_number_integer() &&
          !seen.insert(id->get<long long>()).second) {
        continue;
      }
      ++counts[hole.value("kind", "simple")];
      if (hole.contains("thread") && hole["thread"].is_string()) {
        ++counts["tapped"];
      }
    }
    for (const auto& hole : side.value("partial_holes", nlohmann::json::array())) {
      if (partial_seen.insert(partial_hole_key(side, hole)).second) {
        ++counts["partial"];
      }
    }
  }
  return counts;
}

// An operation without a valid toolpath, as `vantor make` marks it in its tree.
bool item_failed(const nlohmann::json& item) {
  return item.contains("toolpath_error");
}

void count_operations(const nlohmann::json& items, int& operations, int& failed) {
  for (const auto& item : items) {
    if (item.value("strategy", "") == "folder") {
      count_operations(item.value("operations", nlohmann::json::array()), operations, failed);
      continue;
    }
    ++operations;
    failed += item_failed(item) ? 1 : 0;
  }
}

// The setup's tree ({"setup", "operations"}) or every side's ({"setups": [tree, ...]}).
void count_tree(const nlohmann::json& tree, int& operations, int& failed) {
  if (tree.contains("setups") && tree["setups"].is_array()) {
    for (const auto& setup : tree["setups"]) {
      count_tree(setup, operations, failed);
    }
    return;
  }
  count_operations(tree.value("operations", nlohmann::json::array()), operations, failed);
}

// The last thing a run said was wrong: its own "vantor: " line, else the last message box.
std::string error_text(const std::filesystem::path& log) {
  std::istringstream lines(read_text(log));
  std::string own;
  std::string box;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("vantor: ", 0) == 0) {
      own = line.substr(8);
    } else if (line.rfind("[message box", 0) == 0) {
      const auto end = line.find("] ");
      box = end == std::string::npos ? line : line.substr(end + 2);
    }
  }
  return own.empty() ? box : own;
}

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  return quoted + "\"";
}

// "5", "0.5": the limit as it was typed.
std::string seconds_text(std::chrono::milliseconds limit) {
  std::ostringstream text;
  text << static_cast<double>(limit.count()) / 1000.0;
  return text.str();
}

std::string optional_text(const std::optional<int>& value) {
  return value ? std::to_string(*value) : "";
}

}  // namespace

// "Estimated machining time: 4:52 (...)" or "1:02:03", every setup's sheet added up.
std::optional<double> sum_estimated_seconds(const std::string& report) {
  const std::string prefix = "Estimated machining time: ";
  std::optional<double> total;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) {
      continue;
    }
    std::istringstream clock(line.substr(prefix.size()));
    double seconds = 0.0;
    for (long long part = 0; clock >> part;) {
      seconds = seconds * 60.0 + static_cast<double>(part);
      if (clock.peek() != ':') {
        break;
      }
      clock.get();
    }
    total = total.value_or(0.0) + seconds;
  }
  return total;
}

PartFiles part_files(const std::filesystem::path& folder, const std::string& name) {
  return {folder,
          folder / "holes.json",
          folder / "report.txt",
          folder / "make.log",
          folder / "tree.json",
          folder / (name + ".nc"),
          folder / (name + ".svg"),
          folder / "result.json"};
}

bool row_failed(const PartRow& row) {
  return row.status != "ok" && row.status != "no holes";
}

PartRow read_part_row(const std::string& part, const PartFiles& files, const JobOutcome& outcome,
                      std::chrono::milliseconds time_limit) {
  PartRow row;
  row.part = part;
  row.seconds = outcome.elapsed.count();
  // The make writes the holes only when it could tell them, as `vantor holes` exits 0.
  const auto survey = read_json(files.holes_json);
  if (survey) {
    row.holes = hole_counts(*survey);
  }
  // One tree, or with every side one per side: tree-+Z.json, tree--X.json, ...
  const std::string sided_prefix = files.tree_json.stem().string() + "-";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(files.folder, error)) {
    const std::string name = entry.path().filename().string();
    const bool tree_file = entry.path() == files.tree_json || (name.rfind(sided_prefix, 0) == 0 &&
                                                               entry.path().extension() == ".json");
    if (!tree_file) {
      continue;
    }
    if (const auto tree = read_json(entry.path())) {
      int operations = 0;
      int failed = 0;
      count_tree(*tree, operations, failed);
      row.operations = row.operations.value_or(0) + operations;
      row.failed_operations = row.failed_operations.value_or(0) + failed;
    }
  }
  row.estimated_seconds = sum_estimated_seconds(read_text(files.report));

  const bool surveyed = survey.has_value();
  const bool made = !outcome.exit_codes.empty() && outcome.exit_codes[0] == 0;
  int holes = 0;
  for (const auto& [kind, count] : row.holes) {
    holes += kind == "tapped" || kind == "partial" ? 0 : count;
  }
  switch (outcome.end) {
    case JobEnd::TIMED_OUT:
      row.status = "timeout";
      row.error = "did not finish within its time limit of " + seconds_text(time_limit) + " s";
      break;
    case JobEnd::CRASHED:
      row.status = "crashed";
      row.error = "ended by " + outcome.signal_name;
      break;
    case JobEnd::CANCELLED:
      row.status = "cancelled";
      row.error = "ended by Ctrl-C";
      break;
    case JobEnd::FINISHED:
      if (surveyed && holes == 0) {
        row.status = "no holes";
      } else if (made) {
        row.status = "ok";
      } else if (surveyed && !outcome.exit_codes.empty() &&
                 outcome.exit_codes[0] == EXIT_CODE_ADDIN_ERROR &&
                 row.failed_operations.value_or(0) > 0) {
        row.status = "failed operations";
      } else {
        row.status = "failed";
      }
      if (row.status != "ok") {
        row.error = error_text(files.make_log);
      }
      break;
  }
  return row;
}

nlohmann::ordered_json row_json(const PartRow& row) {
  nlohmann::ordered_json holes = nlohmann::ordered_json::object();
  for (const auto& column : HOLE_COLUMNS) {
    const auto found = row.holes.find(column);
    holes[column] = found == row.holes.end() ? nlohmann::ordered_json(nullptr)
                                             : nlohmann::ordered_json(found->second);
  }
  const auto optional_number = [](const auto& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  };
  return {{"part", row.part},
          {"status", row.status},
          {"holes", std::move(holes)},
          {"operations", optional_number(row.operations)},
          {"failed_operations", optional_number(row.failed_operations)},
          {"estimated_seconds", optional_number(row.estimated_seconds)},
          {"error", row.error},
          {"seconds", std::round(row.seconds * 1000.0) / 1000.0},
          {"input_hash", row.input_hash}};
}

std::optional<PartRow> row_from_json(const nlohmann::json& json) {
  if (!json.is_object() || !json.contains("part") || !json.contains("status")) {
    return std::nullopt;
  }
  try {
    PartRow row;
    row.part = json.at("part").get<std::string>();
    row.status = json.at("status").get<std::string>();
    if (const auto holes = json.find("holes"); holes != json.end() && holes->is_object()) {
      for (const auto& [kind, count] : holes->items()) {
        if (count.is_number_integer()) {
          row.holes[kind] = count.get<int>();
        }
      }
    }
    if (const auto found = json.find("operations");
        found != json.end() && found->is_number_integer()) {
      row.operations = found->get<int>();
    }
    if (const auto found = json.find("failed_operations");
        found != json.end() && found->is_number_integer()) {
      row.failed_operations = found->get<int>();
    }
    if (const auto found = json.find("estimated_seconds");
        found != json.end() && found->is_number()) {
      row.estimated_seconds = found->get<double>();
    }
    row.error = json.value("error", "");
    row.seconds = json.value("seconds", 0.0);
    row.input_hash = json.value("input_hash", "");
    return row;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

bool write_summary(const std::filesystem::path& folder, const std::vector<PartRow>& rows) {
  std::string csv = "part,status";
  for (const auto& column : HOLE_COLUMNS) {
    csv += ",holes_" + column;
  }
  csv += ",operations,failed_operations,estimated_seconds,error\n";
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const auto& row : rows) {
    csv += csv_field(row.part) + "," + csv_field(row.status);
    for (const auto& column : HOLE_COLUMNS) {
      const auto found = row.holes.find(column);
      csv += "," + (found == row.holes.end() ? std::string() : std::to_string(found->second));
    }
    csv += "," + optional_text(row.operations) + "," + optional_text(row.failed_operations) + "," +
           (row.estimated_seconds ? std::to_string(std::llround(*row.estimated_seconds)) : "") +
           "," + csv_field(row.error) + "\n";
    auto entry = row_json(row);
    entry.erase("input_hash");
    json.push_back(std::move(entry));
  }
  return write_whole_file(folder / "summary.csv", csv) &&
         write_whole_file(folder / "summary.json", json.dump(2) + "\n");
}

}  // namespace vantor::cli
